#pragma once
// The game-services provider the game talks to: sign-in of the local
// player, achievement progress, scores on named leaderboards, and the
// provider's own achievements and leaderboard screens.
//
// This build's provider is local: it keeps what it is told in its own
// SQLite file (WAL, one transaction per report, so a killed game keeps
// every report that returned), signs in after a short delay (a setting can
// make it fail), and draws its screens as an overlay canvas. Completion
// callbacks run on the main thread, from update(), never inside the call.
//
// Reports made while the sign-in is still under way wait for it; made
// while signed out (or after a failed sign-in) they fail.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::gameservices {

struct AchievementInfo {
  std::string id;           // the provider's identifier
  std::string title;        // text keys of what the achievements screen shows
  std::string description;
};

struct Settings {
  double signInSeconds = 1.0;  // real time from the request to the answer
  bool signInFails = false;    // for trying the game signed out
  std::vector<AchievementInfo> achievements{};  // "{}": designated initializers may leave it out
  std::vector<std::string> leaderboards{};  // known board identifiers
};

using Done = std::function<void(bool ok)>;

class Provider {
 public:
  // Opens (or makes) the provider's file. A damaged file is moved aside,
  // reported in the log and replaced by an empty one; nullptr only when no
  // file can be made at all.
  static std::unique_ptr<Provider> openFile(const std::filesystem::path& file);
  static std::unique_ptr<Provider> inMemory();
  virtual ~Provider() = default;

  // The provider the game uses; null: every request fails at once.
  static void use(Provider* provider);
  static Provider* current();

  virtual void configure(Settings settings) = 0;
  virtual const Settings& settings() const = 0;

  virtual void authenticate(Done done) = 0;
  virtual bool isSignedIn() const = 0;
  // percent: 0..100; progress never goes down.
  virtual void reportProgress(const std::string& achievementId, double percent, Done done) = 0;
  virtual void reportScore(long long score, const std::string& leaderboardId, Done done) = 0;

  virtual double progressOf(const std::string& achievementId) const = 0;  // 0 when never reported
  // The best scores of a board, highest first, at most `count`.
  virtual std::vector<long long> topScores(const std::string& leaderboardId, int count) const = 0;

  // Runs what is due (the sign-in's answer, waiting reports, callbacks);
  // `realSeconds` is real time since start-up.
  virtual void update(double realSeconds) = 0;
};

// The provider's screens, over everything until their Close is tapped.
void showAchievementsScreen();
void showLeaderboardScreen(const std::string& leaderboardId);

}  // namespace engine::gameservices
