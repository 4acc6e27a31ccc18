/*
 * Turns a weapon's hit on a body part into its consequences. The part leads to its root, whose
 * component tells a zombie from a gunman and whether it still lives; then come the hit marker, the
 * closed collider, the death and the tallies. Zombie kills go through reportKill to the battle
 * controller, gunmen only into BattleTally.
 */
#include "actors/kill_routine.h"

#include "actors/enemy_controller.h"
#include "actors/gunman.h"
#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "battle/hit_markers.h"
#include "core/game_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"

void reportKill(KillWeapon weapon) {
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  // With no battle controller the kill is not tallied either, so KillTally never runs ahead of the
  // battle's own count.
  if (!battle) return;
  battle->UpdateGameStatus();
  if (engine::World* world = engine::World::current()) world->service<KillTally>().add(weapon);
}

void closeStruckPart(engine::GameObject& target) {
  engine::GameObject& root = target.transform().root().gameObject();
  engine::GameObject& withCollider = target.getComponent<engine::BoxCollider>() ? target : root;
  if (auto* box = withCollider.getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

bool killThroughHit(engine::GameObject& target, KillWeapon weapon) {
  HitMarkers::enemyHit.raise();
  closeStruckPart(target);
  engine::GameObject& root = target.transform().root().gameObject();
  auto* zombie = root.getComponent<EnemyController>();
  // A zombie already going down is no second kill: a part without a box of
  // its own (the head) stays hittable while it falls.
  if (zombie && !zombie->isAlive) return false;
  // Set before the death and the report, so the score flag is already up when either of them runs.
  GameController::addScore = true;
  if (zombie) zombie->canEnemyDie();
  reportKill(weapon);
  return true;
}

bool downGunmanThroughHit(engine::GameObject& target) {
  engine::GameObject& root = target.transform().root().gameObject();
  auto* gunman = root.getComponent<Newwwww>();
  if (!gunman) return false;
  HitMarkers::enemyHit.raise();
  // The gunman's root stays in the scene for a few seconds after death; this keeps a hit in that
  // time from replaying the voice or raising gunmenDown again.
  if (!gunman->isAlive) return false;
  engine::GameObject& withCollider = target.getComponent<engine::BoxCollider>() ? target : root;
  if (auto* box = withCollider.getComponent<engine::BoxCollider>()) box->setEnabled(false);
  gunman->canEnemyDie();
  playKillVoice(KillVoice::Death);
  if (engine::World* world = engine::World::current()) ++world->service<BattleTally>().gunmenDown;
  return true;
}

void playKillVoice(KillVoice voice) {
  Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get();
  if (!sound) return;
  if (voice == KillVoice::Death) sound->playDeathVoice();
  else sound->playDogVoice();
}
