#pragma once
// Newwwww: an armed enemy. It holds each cover point of its cycle, crouches
// and fires while the player is within kGunmanRange, moves on to the next
// point every `destinationChangeRate` seconds while the player stays near,
// and turns `ref_test` towards the player. Its animator (on `enemyMesh`)
// takes the triggers "canCrouchFire", "canFire", "canIdle" and the bool
// "canDie"; the shot itself (fireAtPlayer) and the death (canEnemyDie) are
// called by the scene, through its clips' events and the player's weapons.

#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

// A gunman crouch-fires at a player nearer than this (scene units) and
// idles at its point otherwise.
inline constexpr float kGunmanRange = 35.0f;

class Newwwww : public engine::Component {
  ENGINE_COMPONENT(Newwwww, engine::Component)

  enum class EnemyType { Aggressive = 0, Idle = 1 };

  engine::Ref<engine::GameObject> enemyMesh;  // carries the animator
  engine::Ref<engine::NavMeshAgent> agent;    // taken from the gunman's own object when first active
  std::vector<engine::Ref<engine::GameObject>> agentDesitnationTarget;  // the cover points, in cycle order
  float destinationChangeRate = 8;  // seconds a point is held while the player is near
  float currentTime = 0;            // game time of the last move order
  float enemyFireRate = 0;          // minimum seconds between two shots
  float enemyCurrentTime = 0;       // game time of the last shot
  engine::Ref<engine::GameObject> gunAI;     // the weapon, gone at death
  engine::Ref<engine::GameObject> ref_test;  // the part that faces the player
  engine::TemplateRef muzzleFlash;  // optional: made at the weapon for each shot
  engine::TemplateRef hitEffect;    // optional: made where a shot strikes
  int destIndex = 0;
  float delaytime = 0;
  bool can_callAnim = false;
  bool can_Lookat = false;
  bool isAlive = true;
  bool canAssign = true;
  int indexP = 0;  // the cover point last ordered
  EnemyType ref_enemeyBehavior = EnemyType::Aggressive;
  float time = 0;

  void Start() override;
  void Update() override;

  engine::GameObject* getDestPT();
  void setDestinations();
  void LookatPlayer();
  void fireAtPlayer();
  void canEnemyDie();

 private:
  void leaveShotEffects(const std::optional<engine::RaycastHit>& hit) const;
  void holdPoint(engine::GameObject* target);
  void moveOn();
  void setTrigger(const char* name);
  void orderMove(float acceleration, float speed);
  engine::GameObject* player();
  engine::Ref<engine::GameObject> player_;
};

// The living gunmen of the running scenes, active ones only.
std::vector<Newwwww*> livingGunmen();

// The middle of a gunman's body: what the player (or the aim help) aims at.
engine::Vec3 gunmanBodyCentre(engine::GameObject& gunman);
