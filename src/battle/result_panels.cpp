#include "battle/result_panels.h"

#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/screens/store_inventroy.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(GameCompletePanel) {
  r.field("ref_reward", &GameCompletePanel::ref_reward);
  r.field("reward", &GameCompletePanel::reward);
  r.op("setValues", &GameCompletePanel::setValues);
  r.op("AchievementChecker", &GameCompletePanel::AchievementChecker);
  r.op("scoreAcheivements", &GameCompletePanel::scoreAcheivements);
  r.op("levelAcheivements", &GameCompletePanel::levelAcheivements);
}

ENGINE_REFLECT(LevelFailedPanel) {}

namespace {

Game_Controller& hub() { return Game_Controller::Instance(); }

// One achievement step: the counter rises to `to` when `reached` and it
// has not passed `to` - 1 yet.
void raiseCounter(const keys::IntKey& counter, bool reached, int to) {
  if (reached && keys::read(counter) <= to - 1) keys::write(counter, to);
}

// Stores the counter's present value, or 0 when absent.
void touchCounter(const keys::IntKey& counter) { keys::write(counter, keys::read(counter)); }

}  // namespace

void GameCompletePanel::OnEnable() {
  hub().unlockNextLevel();
  setValues();
  if (!paid_) payWin();
}

// In the frame of the unlock, so that the store's commit at the end of it
// holds the whole win: a stop in between must not keep the level and lose
// the coins.
void GameCompletePanel::payWin() {
  paid_ = true;
  if (GameController* battle = hub().ref_gameController.get()) battle->storeScore();
  inventory::addGold(reward);
  AchievementChecker();
}

void GameCompletePanel::Start() {
  hub().unlockNextLevel();  // changes nothing now: the level is open already
  engine::Time::setTimeScale(0);
}

void GameCompletePanel::setValues() {
  reward = rewardFor(hub().selected_Level);
  if (ref_reward) ref_reward->text = std::to_string(reward);
}

void GameCompletePanel::AchievementChecker() {
  const int score = keys::read(keys::Score);
  if (score > keys::read(keys::HighScore)) keys::write(keys::HighScore, score);
  touchCounter(keys::AcheivedScoreCounter);
  scoreAcheivements();
  touchCounter(keys::AcheivedLevelCounter);
  levelAcheivements();
  keys::write(keys::Points, keys::read(keys::Points) + score);  // absent reads 0
}

void GameCompletePanel::scoreAcheivements() {
  const int gold = inventory::gold();
  const int thresholds[] = {1500, 2000, 2500, 3000, 3500};
  for (int step = 1; step <= 5; ++step) raiseCounter(keys::AcheivedScoreCounter, gold >= thresholds[step - 1], step);
}

void GameCompletePanel::levelAcheivements() {
  const int mission = hub().selected_Mission, level = hub().selected_Level;
  if (mission < 1 || mission > 3) return;
  for (int step = 1; step <= 4; ++step) raiseCounter(keys::AcheivedLevelCounter, level >= 5 * step, step);
}

void LevelFailedPanel::Start() { engine::Time::setTimeScale(0); }
