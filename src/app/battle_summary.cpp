/*
 * Turns a finished battle into one line of text, logs it and hands it to the battle recorder.
 * begin() notes where the world's running tallies stand, so the line can give this battle's share
 * as differences. over() is polled and makes the line once the result dialog has left a note or
 * the wait has run out; a scene hook makes it earlier if the battle's scene unloads first. A
 * non-empty line_ means the line is made, which keeps the two paths from writing it twice.
 */
#include "app/battle_summary.h"

#include <cstdio>

#include "actors/kill_routine.h"
#include "app/battle_recorder.h"
#include "battle/battle_controller.h"
#include "battle/battle_report.h"
#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"

ENGINE_REFLECT(BattleSummaryLog) {}

BattleSummary::~BattleSummary() {
  // The hook's lambda holds this, so it must go before the object does. The pointer is compared
  // with the current world before it is used, since world_ may outlive the world it names.
  if (world_ && world_ == engine::World::current()) world_->removeHook(sceneHook_);
}

void BattleSummary::begin(GameController& battle) {
  // The tallies are not reset between battles: with 5 rifle kills here and 12 at the end, the line
  // says 7.
  if (const KillTally* tally = engine::World::findCurrentService<KillTally>())
    for (std::size_t w = 0; w < killsBefore_.size(); ++w) killsBefore_[w] = tally->of(static_cast<KillWeapon>(w));
  if (const BattleTally* tally = engine::World::findCurrentService<BattleTally>()) {
    gunmenBefore_ = tally->gunmenDown;
    healedBefore_ = tally->peopleHealed;
    grenadesBefore_ = tally->grenadesThrown;
  }
  // An empty line and a negative end time make over() start afresh for the new battle.
  line_.clear();
  endedAt_ = -1;
  battle_ = engine::Ref<GameController>(&battle);
  // Only the first begin() with a current world adds the hook; later battles reuse it, so one
  // unloading scene gives one call.
  if (!world_ && (world_ = engine::World::current()))
    sceneHook_ = world_->addSceneHook([this](engine::Scene& scene, engine::SceneEvent event) {
      if (event == engine::SceneEvent::Unloading) onSceneLeaving(scene);
    });
}

bool BattleSummary::won() const {
  // Without the target_count test a battle with no target would be won at once, as 0 >= 0.
  return battle_ && battle_->target_count > 0 && battle_->enemyDeathCounter >= battle_->target_count;
}

bool BattleSummary::lost() const { return battle_ && battle_->is_GameEventComplete; }

// True as soon as the battle has ended, even while the line is still empty, so a caller that needs
// the text must check line() too.
bool BattleSummary::over() {
  if (!won() && !lost()) return false;
  if (!line_.empty()) return true;
  // The line waits for the HUD's result dialog (it opens 3 s of game time
  // after the end), but not for ever.
  if (endedAt_ < 0) endedAt_ = engine::Time::realtimeSinceStartup();
  const std::string dialog = resultDialogNote();
  // With the end first seen at 100 s and no dialog note, calls return here until 110 s; then the
  // line is made without one.
  if (dialog.empty() && engine::Time::realtimeSinceStartup() - endedAt_ < kResultDialogWait) return true;
  make(*battle_, won(), dialog);
  return true;
}

// Only a scene left for another: a run that stops is no battle's end.
void BattleSummary::onSceneLeaving(engine::Scene& scene) {
  // Other scenes may unload while the battle goes on, so only the battle's own scene counts, and
  // only after a win or a loss.
  if (world_->tearingDown() || !line_.empty() || !battle_ || battle_->gameObject().scene() != &scene || (!won() && !lost())) return;
  make(*battle_, won(), "results screen next");
}

// What the battle saw beyond its kills: "gunmen killed 2, people healed 1, grenades thrown 1".
std::string BattleSummary::battleFigures() const {
  const BattleTally* tally = engine::World::findCurrentService<BattleTally>();
  const int gunmen = tally ? tally->gunmenDown - gunmenBefore_ : 0;
  const int healed = tally ? tally->peopleHealed - healedBefore_ : 0;
  const int grenades = tally ? tally->grenadesThrown - grenadesBefore_ : 0;
  return "gunmen killed " + std::to_string(gunmen) + ", people healed " + std::to_string(healed) + ", grenades thrown " +
         std::to_string(grenades);
}

void BattleSummary::make(const GameController& battle, bool won, const std::string& dialog) {
  const float health = battle.ref_HealthSlider ? battle.ref_HealthSlider->fillAmount() : 0;
  char line[320];
  // snprintf cuts the text at 319 characters; the dialog's note is appended afterwards as a
  // string, so it is never cut.
  std::snprintf(line, sizeof line,
                "battle over: result %s, kills %d, target %d, kills by weapon (%s), %s, health %.2f, score %d, game time %.1f s, "
                "frames %lld",
                won ? "won" : "lost", battle.enemyDeathCounter, battle.target_count, killsByWeapon().c_str(),
                battleFigures().c_str(), health, battle.score, engine::Time::time(),
                static_cast<long long>(engine::Time::frameCount()));
  line_ = std::string(line) + ", " + (dialog.empty() ? std::string("no result dialog") : dialog);
  engine::log::info(line_);
  if (BattleRecorder* recorder = engine::World::findCurrentService<BattleRecorder>()) recorder->noteSummary(line_);
}

// "centre shot 3, rifle 5", and the damage handler's kills when it made any.
std::string BattleSummary::killsByWeapon() const {
  const KillTally* tally = engine::World::findCurrentService<KillTally>();
  auto of = [tally](KillWeapon w) { return tally ? tally->of(w) : 0; };
  auto thisBattle = [&](KillWeapon w) { return of(w) - killsBefore_[static_cast<std::size_t>(w)]; };
  std::string text = "centre shot " + std::to_string(thisBattle(KillWeapon::CentreShot)) + ", rifle " +
                     std::to_string(thisBattle(KillWeapon::Rifle));
  if (const int handler = thisBattle(KillWeapon::DamageHandler)) text += ", damage handler " + std::to_string(handler);
  return text;
}

bool BattleSummary::followHubBattle() {
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  if (!battle) return false;
  // Beginning the same battle again would clear its line and move its starting counts on each
  // call.
  if (battle != battle_.get()) begin(*battle);
  return over();
}

void BattleSummaryLog::Update() { summary_.followHubBattle(); }
