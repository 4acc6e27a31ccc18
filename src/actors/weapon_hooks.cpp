/*
 * Joins the weapon kits' firing, impact and damage calls to the battle. A round that strikes
 * lowers the health of a standing zombie that has a damage handler, and otherwise hands the hit to
 * the shared kill routine. A handler's death comes back through reportDeath, which plays the voice
 * and passes the death on to the zombie's controller. The settings hooks stand apart from this and
 * read the stored values whenever a kit asks.
 */
#include "actors/weapon_hooks.h"

#include <string_view>

#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "battle/battle_controller.h"
#include "battle/hit_markers.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "core/player_options.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/weapons/kit_settings.h"

ENGINE_REFLECT(BasicInputExample) { r.op("Gun_Fire", &BasicInputExample::Gun_Fire); }

ENGINE_REFLECT(ZombieRound) {
  r.field("bloodEffect", &ZombieRound::bloodEffect);
  r.field("impactMark", &ZombieRound::impactMark);
}

ENGINE_REFLECT(EnemyDamageHandler) { r.field("EnemySoldier", &EnemyDamageHandler::EnemySoldier); }

namespace {

const std::string& rootName(engine::GameObject& o) { return o.transform().root().gameObject().name(); }

}  // namespace

void BasicInputExample::Gun_Fire() {
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  // With no battle this check is passed over, so the rifle can still fire.
  if (battle && battle->is_GameEventComplete) return;
  if (!launcher) return;
  launcher->Fire();
}

// Unlike the centre shot, a round does not know "Zombie_4(Clone)".
void ZombieRound::DamageTarget(engine::GameObject& target) {
  using namespace zombie_names;
  const std::string_view name = rootName(target);
  const bool known = name == kDog || name == kMaleZombie || name == kZombie3;
  // Null covers two cases, a zombie without a handler and one already going down. Both go on to
  // commmonDamage, whose false for the second keeps the death voice from playing again.
  EnemyDamageHandler* health = known ? standingHealth(target.transform().root().gameObject()) : nullptr;
  if (health) {
    HitMarkers::enemyHit.raise();
    health->takeRound(damage);
    if (health->dead()) closeStruckPart(target);
  } else if (name == kDog) {
    if (commmonDamage(target)) playKillVoice(KillVoice::Dog);
  } else if (name == kMaleZombie || name == kZombie3) {
    if (commmonDamage(target)) playKillVoice(KillVoice::Death);
  } else {
    downGunmanThroughHit(target);
  }
  world().destroy(gameObject());
}

void ZombieRound::onImpact(const engine::RaycastHit& hit) {
  // The tag is read at the root because the collider struck may be a part deeper in the enemy.
  const bool enemy = hit.transform().root().gameObject().tag() == "Enemy";
  engine::spawnAt(enemy ? bloodEffect : impactMark, hit.point, hit.normal);
  engine::RifleAmmunition::onImpact(hit);
}

bool ZombieRound::commmonDamage(engine::GameObject& target) { return killThroughHit(target, KillWeapon::Rifle); }

void EnemyDamageHandler::reportDeath() {
  if (gameObject().name() == "GrenadeLive(Clone)") return;  // a grenade's end is no kill
  if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
  GameController::addScore = true;
  const std::string_view root = rootName(gameObject());
  if (root == zombie_names::kDog) playKillVoice(KillVoice::Dog);
  else if (root == zombie_names::kMaleZombie) playKillVoice(KillVoice::Death);
  EnemyController* zombie = EnemySoldier ? EnemySoldier->getComponentInChildren<EnemyController>() : nullptr;
  if (root == "Idle_Terrorist_1.0") {
    if (zombie) zombie->canEnemyDie();
    playKillVoice(KillVoice::Death);
    return;
  }
  if (!zombie) return;
  zombie->canEnemyDie();
  reportKill(killer_);
}

void EnemyDamageHandler::takeRound(float damage) {
  // reportDeath takes no weapon argument, so the rifle is noted here for a death that ApplyDamage
  // brings about. It is put back afterwards, so damage arriving by another way is not credited to
  // the rifle.
  killer_ = KillWeapon::Rifle;
  ApplyDamage(damage);
  killer_ = KillWeapon::DamageHandler;
}

EnemyDamageHandler* standingHealth(engine::GameObject& root) {
  auto* zombie = root.getComponent<EnemyController>();
  // A root without an EnemyController does not count as going down, so its handler is still looked
  // for.
  if (zombie && !zombie->isAlive) return nullptr;
  return root.getComponentInChildren<EnemyDamageHandler>();
}

void installWeaponKitSettings() {
  auto& settings = engine::weaponKitSettings();
  settings.bulletKitSoundOn = [] { return keys::read(keys::enableSound) == 1; };
  settings.lookSensitivity = [] {
    const PlayerOptions options = playerOptions();
    // Stored 2 with a touch scale of 1.5 gives 3 on both axes; inverted look makes it 3 and -3,
    // leaving the sideways turn alone.
    const float s = keys::read(keys::Rotation_Sensitivity) * options.touchLookScale;
    return engine::Vec2{s, options.invertLook ? -s : s};
  };
}
