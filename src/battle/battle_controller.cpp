/*
 * Runs one battle: it draws a kill target for the level, sends enemies in waves, counts kills,
 * lowers the player's health bar and tells the HUD panel when the battle is won or lost. Start
 * resets the counters and fixes the target; set_basic_Stuff brings out the player and starts the
 * first wave, and UpdateGameStatus starts the later ones as kills come in. Waves may overlap, and
 * created_Obj, which they share, holds them together to the target. is_GameEventComplete closes
 * the health path once the player has fallen.
 */
#include "battle/battle_controller.h"

#include "battle/game_play_canvas_panel.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/anim/anim.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/text/localization.h"

ENGINE_REFLECT_RECORD(EnemyMeta) { r.field("ref_startingPOS", &EnemyMeta::ref_startingPOS); }

// invoke in Start asks for destroyPositionsAfterAllocation by this string, so a rename has to be
// made in both places.
ENGINE_REFLECT(GameController) {
  r.field("pauseButton", &GameController::pauseButton);
  r.field("pausePanel", &GameController::pausePanel);
  r.field("scoreLabel", &GameController::scoreLabel);
  r.field("ref_PlayerAnim", &GameController::ref_PlayerAnim);
  r.field("ref_objs", &GameController::ref_objs);
  r.field("scorePrefab", &GameController::scorePrefab);
  r.field("ref_gameText", &GameController::ref_gameText);
  r.field("player", &GameController::player);
  r.field("playerPosition", &GameController::playerPosition);
  r.field("weapons", &GameController::weapons);
  r.field("h1", &GameController::h1);
  r.field("h2", &GameController::h2);
  r.field("h3", &GameController::h3);
  r.field("ref_playerController", &GameController::ref_playerController);
  r.field("ref_HealthSlider", &GameController::ref_HealthSlider);
  r.field("ref_damgeEffects", &GameController::ref_damgeEffects);
  r.field("ref_Joystic", &GameController::ref_Joystic);
  r.field("zombie_Death_Sound", &GameController::zombie_Death_Sound);
  r.field("Dog_Death_Sound", &GameController::Dog_Death_Sound);
  r.field("enemiesList", &GameController::enemiesList);
  r.field("ref_totalEnemiesMetas", &GameController::ref_totalEnemiesMetas);
  r.op("set_basic_Stuff", &GameController::set_basic_Stuff);
  r.op("UpdateGameStatus", &GameController::UpdateGameStatus);
  r.op("updatePlayerHealthBar", &GameController::updatePlayerHealthBar);
  r.op("refil_Health", &GameController::refil_Health);
  r.op("disableJoystick", &GameController::disableJoystick);
  r.op("enableJoysStick", &GameController::enableJoysStick);
  r.op("generateWeapons", &GameController::generateWeapons);
  r.op("pauseMethod", &GameController::pauseMethod);
  r.op("resumeMethod", &GameController::resumeMethod);
  r.op("resumeMethodBRIX", &GameController::resumeMethodBRIX);
  r.op("restartMethod", &GameController::restartMethod);
  r.op("mainMenuMethod", &GameController::mainMenuMethod);
  r.op("Zombie_Dog_Killed", &GameController::Zombie_Dog_Killed);
  r.op("play_randomVoice_Overs", &GameController::play_randomVoice_Overs);
  r.op("showDialog", &GameController::showDialog);
  r.op("updateEnemiesCount", &GameController::updateEnemiesCount);
  r.op("destroyPositionsAfterAllocation", &GameController::destroyPositionsAfterAllocation);
}

using engine::setActive;

namespace {

Game_Controller& hub() { return Game_Controller::Instance(); }

// The stage menus' sound controller, when this battle came from them; found
// by its object's name and asked by operation name.
void askStageSoundController(std::string_view op) {
  // A battle that was not opened from the stage menus has no such object, and an operation it
  // lacks is passed over, so a misspelt name shows no error.
  if (engine::GameObject* sound = engine::GameObject::find("SoundController"))
    sound->sendMessage(op, {}, engine::SendOptions::DontRequireReceiver);
}

}  // namespace

void GameController::Awake() {
  // A stored Madikit of 2 adds 10; without ref_Store_Inventory in the hub nothing is added.
  if (hub().ref_Store_Inventory) heathMultiplier += 5 * keys::read(keys::Madikit);
}

void GameController::Start() {
  is_GameEventComplete = false;
  hub().ref_gameController = this;
  keys::write(keys::missionComplete, 0);
  enemiesGenerated = generatedInThisWave = enemyDeathCounter = waveIndexCounter = 0;
  addScore = false;
  // The draw has to come first: target_count copies its result, and showKillText prints that copy.
  TotalEnemiesToGenerate();
  target_count = enemiesShouldDie;
  showKillText();  // ":0/" and the target
  askStageSoundController("changeBGClipforGamePlay");
  isFromGamePlay = true;
  hostage_dest = player;
  showHealthBonus();
  invoke("destroyPositionsAfterAllocation", 5);
}

// A stored 2 shows h2 and hides h1 and h3.
void GameController::showHealthBonus() {
  const engine::Ref<engine::GameObject>* bonus[] = {&h1, &h2, &h3};
  const int pack = keys::read(keys::health);
  if (pack < 1 || pack > 3) return;  // any other value leaves the scene as it is
  for (int i = 0; i < 3; ++i) setActive(*bonus[i], i + 1 == pack);
}

void GameController::OnDestroy() {
  // Writes only when the key is absent, so a high score already stored is kept.
  if (!keys::present(keys::HighScore.name)) keys::write(keys::HighScore, 0);
}

// Kill targets by level. Levels 1 to 8 follow the menus' design; beyond it
// the target keeps rising so that no battle is left without one:
//   level  1-3   8..12      level  9-10  24..30
//   level  4-6  12..19      level 11+    30..36
//   level  7-8  20..24      (both ends included)
void GameController::TotalEnemiesToGenerate() {
  // The tests run upwards, so a level below 1 also falls into the first range and still gets a
  // target.
  const int level = hub().selected_Level;
  if (level <= 3) enemiesShouldDie = engine::Random::rangeInclusive(8, 12);
  else if (level <= 6) enemiesShouldDie = engine::Random::rangeInclusive(12, 19);
  else if (level <= 8) enemiesShouldDie = engine::Random::rangeInclusive(20, 24);
  else if (level <= 10) enemiesShouldDie = engine::Random::rangeInclusive(24, 30);
  else enemiesShouldDie = engine::Random::rangeInclusive(30, 36);
}

// The player is placed and activated before the first wave, whose first enemy comes 0.1 s later at
// the earliest. The wave has one step for each spawn point.
void GameController::set_basic_Stuff() {
  for (auto& object : ref_objs) setActive(object, true);
  enableJoysStick();
  generateWeapons(hub().selected_Level);
  startRoutine("spawnEnemiesMeta", spawnEnemiesMeta(static_cast<int>(ref_totalEnemiesMetas.size())));
}

// One wave, a step every 0.1 s. created_Obj counts across waves, so with 10 spawn points and a
// target of 12 the first wave creates 10 enemies, and the second creates 2 and lets its other 8
// steps pass.
engine::Routine GameController::spawnEnemiesMeta(int totalenemies) {
  const int spawnPoints = static_cast<int>(ref_totalEnemiesMetas.size());
  for (int i = 0; i < totalenemies; ++i) {
    co_await engine::WaitForSeconds(0.1);  // game time: a paused battle spawns nothing
    if (created_Obj >= target_count) continue;
    // Rolls of 7, 8 and 9 give 1, the seven lower ones 0.
    ValueType = engine::Random::rangeInclusive(0, 9) > 6 ? 1 : 0;
    ++created_Obj;
    // Advances before use and wraps at the end, so the spawn points are taken in turn, and a later
    // wave carries on where the last one stopped.
    if (++enemy_metaIndex >= spawnPoints) enemy_metaIndex = 0;
    ++generatedInThisWave;
    // Every step under the cap creates its enemy: waves that overlap share
    // the wave counters, so a check on those would skip enemies the kill
    // target needs, and the battle could never be won.
    spawnOneEnemy();
    if (i + 1 == totalenemies) {
      enemiesGenerated += generatedInThisWave;
      generatedInThisWave = 0;
    }
  }
}

void GameController::spawnOneEnemy() {
  if (enemiesList.empty()) {
    engine::log::warningOnce("GameController:noEnemies", "GameController: no enemy templates; nothing spawns");
    return;
  }
  // The range includes its upper end, hence size - 1; an empty list has to be turned away above,
  // as it would ask for 0 to -1.
  const engine::TemplateRef& kind =
      enemiesList[static_cast<std::size_t>(engine::Random::rangeInclusive(0, static_cast<int>(enemiesList.size()) - 1))];
  engine::GameObject* start = ref_getEnemyMeta().ref_startingPOS.get();
  if (!kind || !start) {
    engine::log::warningOnce("GameController:badSpawn", "GameController: a spawn point or enemy template is missing");
    return;
  }
  world().instantiate(*kind, start->transform().position(), start->transform().rotation());
}

// An index outside the list gives an empty record; spawnOneEnemy then finds no start position and
// warns instead of reading past the end.
EnemyMeta GameController::ref_getEnemyMeta() const {
  if (enemy_metaIndex < 0 || enemy_metaIndex >= static_cast<int>(ref_totalEnemiesMetas.size())) return {};
  return ref_totalEnemiesMetas[static_cast<std::size_t>(enemy_metaIndex)];
}

void GameController::showKillText() {
  if (ref_gameText)
    ref_gameText->text = engine::Localization::text("key_enemisCount") + ":" + std::to_string(enemyDeathCounter) + "/" +
                         std::to_string(target_count);
}

// Counts one kill. The next wave starts one kill short of a full wave, so the field does not run
// empty first. With 10 spawn points and a target of 25, kill 9 starts a second wave of 10, kill 18
// a third that creates the last 5, and kill 25 completes the battle.
void GameController::UpdateGameStatus() {
  ++enemyDeathCounter;
  showKillText();
  const int spawnPoints = static_cast<int>(ref_totalEnemiesMetas.size());
  if (++waveIndexCounter == spawnPoints - 1) {
    waveIndexCounter = 0;
    startRoutine("spawnEnemiesMeta", spawnEnemiesMeta(spawnPoints));
  }
  if (enemyDeathCounter >= enemiesShouldDie) {
    if (GamePlayCanvasPanel* hud = hub().ref_GamePlayCanvas.get()) hud->GameCompleted();
  }
  addScoreMethod();
}

void GameController::storeScore() const { keys::write(keys::Score, score); }

// addScore works as a one-time request: it is cleared once the 20 points are given, so a kill
// without a new request adds nothing.
void GameController::addScoreMethod() {
  if (!addScore) return;
  if (scorePrefab) world().instantiate(*scorePrefab);
  score += 20;
  addScore = false;
}

// The share of the full bar that one strike takes: 0.02 at level 1, 0.10 at level 9, 0.14 at level
// 13 and 0.15 from level 14 on.
float GameController::zombieStrikeDamage() const {
  const int level = hub().selected_Level;
  return level + 1 > 14 ? 0.15f : static_cast<float>(level + 1) / 100.0f;
}

void GameController::updatePlayerHealthBar() { hurtPlayer(zombieStrikeDamage()); }

// The player falls at 0.1 of the bar, not at 0: at level 9 a full bar lasts nine strikes of 0.10.
// Without a health bar only the damage effect shows, and the battle cannot be lost here.
void GameController::hurtPlayer(float damage) {
  if (is_GameEventComplete) return;
  setActive(ref_damgeEffects, true);
  if (!ref_HealthSlider) return;
  ref_HealthSlider->setFillAmount(ref_HealthSlider->fillAmount() - damage);
  // A hair of tolerance, so that a bar brought to 0.1 by float steps counts.
  if (ref_HealthSlider->fillAmount() <= 0.1f + 1e-5f) {
    // Set before the rest, so strikes that land later return at the top and the score, the death
    // animation and GameFailed are not run again.
    is_GameEventComplete = true;
    storeScore();
    if (ref_PlayerAnim) ref_PlayerAnim->play("Dead_2");
    if (GamePlayCanvasPanel* hud = hub().ref_GamePlayCanvas.get()) hud->GameFailed();
  }
}

// Tests the flag itself, because the event goes out before hurtPlayer makes its own test; a fallen
// player must not raise playerStruck any more.
void GameController::hurtPlayerFrom(const engine::Vec3& from, float damage) {
  if (is_GameEventComplete) return;
  playerStruck.raise(from);
  hurtPlayer(damage);
}

void GameController::strikePlayer(const engine::Vec3& from) { hurtPlayerFrom(from, zombieStrikeDamage()); }

// Refills the bar only. is_GameEventComplete keeps its value, so a battle already lost stays lost.
void GameController::refil_Health() {
  if (ref_HealthSlider && ref_HealthSlider->fillAmount() < 1) ref_HealthSlider->setFillAmount(1);
}

void GameController::disableJoystick() { setActive(ref_Joystic, false); }
void GameController::enableJoysStick() { setActive(ref_Joystic, true); }

// Puts the player at the start position whose index is the level itself, so level 3 uses
// playerPosition[3]. An index out of range or an empty entry leaves the player in place with a
// warning, and the player is activated either way.
void GameController::generateWeapons(int instantiateAtThisLocation) {
  if (!ref_playerController) return;
  const bool known = instantiateAtThisLocation >= 0 && instantiateAtThisLocation < static_cast<int>(playerPosition.size()) &&
                     playerPosition[static_cast<std::size_t>(instantiateAtThisLocation)];
  if (known) {
    const engine::Vec3 at = playerPosition[static_cast<std::size_t>(instantiateAtThisLocation)]->transform().position();
    // Moved while still waiting for setActive below, one unit above the marker.
    ref_playerController->transform().setPosition(at + engine::Vec3(0, 1, 0));
  } else {
    engine::log::warning("GameController: no start position for level ", instantiateAtThisLocation,
                         "; the player starts where the scene put it");
  }
  ref_playerController->setActive(true);
}

// At scale 0 the waits of the spawn routine stand still, and AutoPause no longer counts the fight
// as on.
void GameController::pauseMethod() { engine::Time::setTimeScale(0); }
void GameController::resumeMethod() { engine::Time::setTimeScale(1); }
void GameController::resumeMethodBRIX() { engine::Time::setTimeScale(1); }

void GameController::restartMethod() {
  askStageSoundController("playButtonsSound");
  // A restart chosen from the pause dialog comes with the scale at 0, which would otherwise hold
  // the next scene still.
  engine::Time::setTimeScale(1);
  world().loadScene("Loading");
}

void GameController::mainMenuMethod() {
  askStageSoundController("playButtonsSound");
  engine::Time::setTimeScale(1);
  // This object outlives scene loads, so it has to be destroyed by hand. The click above is asked
  // for first, while the object can still be found by name.
  if (engine::GameObject* sound = engine::GameObject::find("SoundController")) world().destroy(*sound);
  world().loadScene("Menu");
}

// The wait is in game time, so it does not run down while the battle is paused.
engine::Routine GameController::waitforPlayertoDie() {
  co_await engine::WaitForSeconds(2);
  world().loadScene("Main_MenuS");
}
