// The menus' game-services controller: the score achievements its best
// score earns, the score it posts, and a player who is not signed in.

#include <gtest/gtest.h>

#include "core/game_services_config.h"
#include "core/keys.h"
#include "platform/gameservices/gameservices.h"
#include "services/game_services_controller.h"
#include "support/game_fixture.h"

namespace {

namespace gs = engine::gameservices;

// Puts an in-memory provider in place of the process's own, so sign-in, achievements and scores
// can be read back directly. Tests drive its clock through update().
class GameServicesControllerTest : public GameTest {
 protected:
  GameServicesControllerTest() {
    provider->configure({.signInSeconds = 0.5});
    gs::Provider::use(provider.get());
  }
  // The provider dies with the fixture, so the process must stop pointing to it first.
  ~GameServicesControllerTest() override { gs::Provider::use(nullptr); }

  // Callers write the best score beforehand, since the achievements are reported during this
  // start.
  GooglePlayGameServicesController& start() {
    auto& c = make("GameServices").addComponent<GooglePlayGameServicesController>();
    frame();
    const double now = world.clock().realtimeSinceStartup();
    provider->update(now);      // the sign-in is under way
    provider->update(now + 1);  // and answered
    return c;
  }
  // The flags follow the order of the configured achievements; progress of 100 or more counts as
  // earned.
  std::vector<bool> earned() const {
    std::vector<bool> out;
    for (const auto& a : game_config::gameServices().provider.achievements) out.push_back(provider->progressOf(a.id) >= 100);
    return out;
  }

  std::unique_ptr<gs::Provider> provider = gs::Provider::inMemory();
};

TEST_F(GameServicesControllerTest, TheBestScoreEarnsTheAchievementsItReaches) {
  // 399 and 400 lie on either side of the first threshold; 1200 reaches all five.
  struct Case {
    int best;
    std::vector<bool> earned;
  } cases[] = {{399, {false, false, false, false, false}},
               {400, {true, false, false, false, false}},
               {1200, {true, true, true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    // Progress from the previous pass would count in this one. The assignment destroys the old
    // provider, so use() must follow before anything asks for it.
    provider = gs::Provider::inMemory();
    provider->configure({.signInSeconds = 0.5});
    gs::Provider::use(provider.get());
    keys::write(keys::HighScore, c.best);
    start();
    EXPECT_TRUE(provider->isSignedIn());
    EXPECT_EQ(earned(), c.earned);
  }
}

TEST_F(GameServicesControllerTest, PostScoreSendsTheBestScoreToTheMenuBoardAndTheLeaderboardButtonDoesNothing) {
  keys::write(keys::HighScore, 640);
  auto& c = start();
  c.postScore();
  c.showLeaderboard();
  // A time far ahead, so that reports still under way are completed.
  provider->update(1e6);
  EXPECT_EQ(provider->topScores(game_config::gameServices().menuLeaderboard, 5), (std::vector<long long>{640}));
  EXPECT_EQ(countNamed("-GameServicesScreen"), 0) << "no screen opens for the leaderboard button";
  c.showAcheivements();
  // The same count now finds a screen, which shows that the zero above was not due to a wrong
  // name.
  EXPECT_EQ(countNamed("-GameServicesScreen"), 1);
}

TEST_F(GameServicesControllerTest, ASignedOutPlayerStillSendsTheReportsAndTheGameGoesOn) {
  // Replaces the constructor's settings before start(), whose updates then deliver the refusal.
  provider->configure({.signInSeconds = 0, .signInFails = true});
  // 700 is above the first threshold of 400, so it is the failed sign-in that leaves every
  // achievement unearned.
  keys::write(keys::HighScore, 700);
  auto& c = start();
  c.postScore();
  provider->update(1e6);
  EXPECT_FALSE(provider->isSignedIn());
  EXPECT_EQ(earned(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_TRUE(provider->topScores(game_config::gameServices().menuLeaderboard, 5).empty());
}

}  // namespace
