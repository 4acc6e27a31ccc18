#pragma once
// The game's side of the weapon kits: the rifle's fire operation that
// refuses once the player has died, the rifle round that kills zombies
// through the shared kill routine, the damage handler that reports its
// enemy's death to the battle, the bullet-kit receivers by body part, and
// the two settings the kits take from the preference store.

#include "actors/kill_routine.h"
#include "platform/core/object.h"
#include "platform/weapons/bullet_kit.h"
#include "platform/weapons/first_person_kit.h"
#include "platform/weapons/rifle_kit.h"

// The rifle kit's input component on the player's rifle.
class BasicInputExample : public engine::RifleInput {
  ENGINE_COMPONENT(BasicInputExample, engine::RifleInput)
  // One shot, unless the player has died (a won battle still fires).
  void Gun_Fire();
};

// The ammunition base of the player's rifle rounds.
class ZombieRound : public engine::RifleAmmunition {
  ENGINE_COMPONENT(ZombieRound, engine::RifleAmmunition)
  // Besides the kit's `hitEffect`: blood where a round strikes an enemy, a
  // mark where it strikes anything else (a mark on an enemy would hang in
  // the air once it moves on).
  engine::TemplateRef bloodEffect;
  engine::TemplateRef impactMark;

  // Strikes a zombie recognised by its root's name; the round is destroyed.
  // A zombie with a damage handler loses the round's damage and dies when
  // its health runs out; one without dies at the first round.
  void DamageTarget(engine::GameObject& target) override;
  bool commmonDamage(engine::GameObject& target);  // false: no kill (already going down)

 protected:
  void onImpact(const engine::RaycastHit& hit) override;
};

// The first-person kit's damage handler on enemies and live grenades.
class EnemyDamageHandler : public engine::DamageHandler {
  ENGINE_COMPONENT(EnemyDamageHandler, engine::DamageHandler)
  engine::Ref<engine::GameObject> EnemySoldier;  // its EnemyController dies with this handler

  // A rifle round's damage: the kill it makes is the rifle's.
  void takeRound(float damage);

 protected:
  void reportDeath() override;

 private:
  KillWeapon killer_ = KillWeapon::DamageHandler;
};

// The damage handler of a zombie (`root`, its root object) while the zombie
// stands; null when it has none or is already going down.
EnemyDamageHandler* standingHealth(engine::GameObject& root);

// Fills the kits' settings hooks from the stored "enableSound" and
// "Rotation_Sensitivity" with the player's touch look scale and inverted
// look; run once at start-up.
void installWeaponKitSettings();
