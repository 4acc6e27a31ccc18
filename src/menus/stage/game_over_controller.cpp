/*
 * Settles a finished stage as soon as its result screen starts: progress, high score, milestones
 * and points. Start does this in a fixed order, and its steps hand results on through the
 * preference store rather than through members. Levels are unlocked before the level milestones
 * are judged, and the high score is kept before it is reported. The button methods then only play
 * a click and load a scene.
 */
#include "menus/stage/game_over_controller.h"

#include <array>
#include <string>

#include "audio/stage_sound_controller.h"
#include "battle/battle_controller.h"
#include "core/game_services_config.h"
#include "core/keys.h"
#include "menus/stage/panel_tweens.h"
#include "platform/audio/audio.h"
#include "platform/gameservices/gameservices.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"

ENGINE_REFLECT(GameOverController) {
  r.field("missionCompleteLabel", &GameOverController::missionCompleteLabel);
  r.field("missionFailedLabel", &GameOverController::missionFailedLabel);
  r.field("nextButton", &GameOverController::nextButton);
  r.field("highScoreLabe", &GameOverController::highScoreLabe);
  r.field("acheivmentScore", &GameOverController::acheivmentScore);
  r.field("acheivmentLevel", &GameOverController::acheivmentLevel);
  r.field("scoreValue", &GameOverController::scoreValue);
  r.field("acheivmentScoreLabel", &GameOverController::acheivmentScoreLabel);
  r.field("acheivmentLevelLabel", &GameOverController::acheivmentLevelLabel);
  r.op("restartMethod", &GameOverController::restartMethod);
  r.op("nexttMethod", &GameOverController::nexttMethod);
  r.op("mainMenuMethod", &GameOverController::mainMenuMethod);
}

using engine::setActive;

namespace {

struct Milestone {
  int threshold;
  int counterAtMost;  // the row passes while the stored counter is at most this
  const char* label;
  int newCounter;
};
// Rows rise in threshold, and each allows a counter up to the value the row before it sets. One
// pass can therefore climb several rows, and a row already rewarded stays closed.
constexpr std::array<Milestone, 5> kScoreMilestones{
    {{1500, 0, "1500", 1}, {2000, 1, "2000", 2}, {2500, 2, "2500", 3}, {3000, 3, "3000", 4}, {3500, 4, "3500", 5}}};
constexpr std::array<Milestone, 4> kLevelMilestones{{{5, 0, "5", 1}, {10, 1, "10", 2}, {15, 2, "15", 3}, {20, 3, "20", 4}}};
constexpr int kLevelMilestoneStages = 3;  // only stages 1 to 3 count for the level milestones

SoundController* stageSound() {
  engine::GameObject* sound = engine::GameObject::find("SoundController");
  return sound ? sound->getComponent<SoundController>() : nullptr;
}

// Writing back the value just read turns an absent key into a stored one without changing what
// readers get.
int keepOrZero(const keys::IntKey& key) {
  const int value = keys::read(key);
  keys::write(key, value);
  return value;
}

void loadScene(const char* name) { engine::World::current()->loadScene(name); }

}  // namespace

void GameOverController::Awake() {
  // The listener is added only when the sound object has none, so coming back to this screen with
  // the same object does not add a second.
  if (engine::GameObject* sound = engine::GameObject::find("SoundController"))
    if (!sound->getComponent<engine::AudioListener>()) sound->addComponent<engine::AudioListener>();
}

void GameOverController::Start() {
  const int complete = keys::read(keys::missionComplete);
  // Only the value 1 is a win; any other value shows the failed label and unlocks nothing.
  const bool won = complete == 1;
  if (keys::read(keys::removeAds) == 0) engine::log::info(complete != 0 ? "level complete ads" : "heyzap ads");
  setActive(won ? missionCompleteLabel : missionFailedLabel, true);
  // Has to run before currentLevel is raised below, because it compares the level just played with
  // the stage's unlocked count.
  unlockNextLevel(won);
  const int level = keys::read(keys::currentLevel);
  // Judged by the level just played, not the raised one: winning level kLastLevelWithNext still
  // offers Next.
  setActive(nextButton, won && level <= kLastLevelWithNext);
  if (won) keys::write(keys::currentLevel, level + 1);
  if (GameController::isFromGamePlay) {
    if (SoundController* sound = stageSound()) sound->changeBGClipforMenus();
    // Cleared even when no sound object is found, so the change of music is tried once each time
    // the flag is set.
    GameController::isFromGamePlay = false;
  }
  keepHighScore();
  if (scoreValue) scoreValue->text = std::to_string(keys::read(keys::Score));
  reportHighScore();
  keepOrZero(keys::AcheivedScoreCounter);
  scoreAcheivements();
  keepOrZero(keys::AcheivedLevelCounter);
  levelAcheivements();
  // The score is added to the running points after a loss as well as after a win.
  keys::write(keys::Points, keys::read(keys::Points) + keys::read(keys::Score));
}

// Only stages whose marker is 1 are touched. With 4 levels open, winning level 4 stores 5, while
// winning level 2 again or losing stores 4 as before; an absent count is stored as 0.
void GameOverController::unlockNextLevel(bool won) {
  for (int stage = 1; stage <= keys::kStageCount; ++stage) {
    if (engine::Prefs::getInt(keys::isFromStageKey(stage), 0) != 1) continue;
    const std::string key = keys::stageUnlockedLevelsKey(stage);
    const int open = engine::Prefs::getInt(key, 0);
    engine::Prefs::setInt(key, won && keys::read(keys::currentLevel) == open ? open + 1 : open);
  }
}

void GameOverController::keepHighScore() {
  const int score = keys::read(keys::Score);
  // Equalling the best is not a new high score: the label stays as it is and nothing is written.
  if (score <= keys::read(keys::HighScore)) return;
  setActive(highScoreLabe, true);
  keys::write(keys::HighScore, score);
}

// Straight to the provider, its outcome ignored; with no provider the report is logged.
void GameOverController::reportHighScore() const {
  const int best = keys::read(keys::HighScore);
  const std::string& board = game_config::gameServices().stageLeaderboard;
  if (engine::gameservices::Provider* provider = engine::gameservices::Provider::current())
    provider->reportScore(best, board, [](bool) {});
  else engine::log::info("leaderboard ", board, ": no game-services provider; score ", best, " not reported");
}

// The counter is read anew for each row, so a row sees what the previous one wrote. A score of
// 2600 with the counter at 0 passes 1500, 2000 and 2500, leaving the counter at 3 and the label at
// "2500"; the same score next time passes none.
void GameOverController::scoreAcheivements() {
  const int score = keys::read(keys::Score);
  for (const Milestone& row : kScoreMilestones) {
    if (score < row.threshold || keys::read(keys::AcheivedScoreCounter) > row.counterAtMost) continue;
    setActive(acheivmentScore, true);
    if (acheivmentScoreLabel) acheivmentScoreLabel->text = row.label;
    keys::write(keys::AcheivedScoreCounter, row.newCounter);
  }
}

// One stage reaching the threshold is enough; the counts are not summed. Counts of 3, 11 and 0
// with the counter at 0 pass the rows for 5 and 10, leaving the counter at 2 and the label at
// "10".
void GameOverController::levelAcheivements() {
  for (const Milestone& row : kLevelMilestones) {
    bool reached = false;
    for (int stage = 1; stage <= kLevelMilestoneStages; ++stage)
      reached = reached || engine::Prefs::getInt(keys::stageUnlockedLevelsKey(stage), 0) >= row.threshold;
    if (!reached || keys::read(keys::AcheivedLevelCounter) > row.counterAtMost) continue;
    setActive(acheivmentLevel, true);
    if (acheivmentLevelLabel) acheivmentLevelLabel->text = row.label;
    keys::write(keys::AcheivedLevelCounter, row.newCounter);
  }
}

void GameOverController::restartMethod() {
  stage::clickSound();
  loadScene("Loading");
}

// No level is chosen here: after a win, Start has already stored currentLevel raised by one.
void GameOverController::nexttMethod() {
  stage::clickSound();
  loadScene("Loading");
}

void GameOverController::mainMenuMethod() {
  stage::clickSound();
  // Only the way to the menu removes the sound object; restart and next leave it in place.
  if (engine::GameObject* sound = engine::GameObject::find("SoundController")) engine::World::current()->destroy(*sound);
  loadScene("Menu");
}
