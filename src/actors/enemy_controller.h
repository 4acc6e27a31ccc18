#pragma once
// Zombie behaviour: walk over the navigation mesh to "Zombies_Target",
// strike when close (the damage lands 2 s later, the next strike is
// possible 3 s after the first), lie down when killed. With the player's
// view known (a main camera), a close zombie strikes only from its place in
// front of the player (strike_position.h), and walks there first, so no
// strike comes from out of sight; a dog's place lets it reach a little
// farther than the strike band, up to StrikeView::kFarthest.
//
// EnemyController and EnemyController1 are twins that differ only in how
// far their strike reaches; they stay separate classes because the player's
// shot looks for an EnemyController and only that one.

#include <optional>

#include "actors/strike_position.h"
#include "platform/anim/anim.h"
#include "platform/core/object.h"
#include "platform/nav/nav.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class GameController;

// Zombies walk in from this far from "Zombies_Target" (inclusive, scene
// units); farther ones wait where they stand.
inline constexpr float kZombieApproachRange = 30.0f;

template <class Band>
class ZombieController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> enemyMesh;  // plays "fallBack" on death
  float destinationChangeRate = 8;
  float currentTime = 0;
  float enemyFireRate = 0;
  float enemyCurrentTime = 0;
  engine::Ref<engine::GameObject> gunAI;      // destroyed the moment the zombie dies
  engine::Ref<engine::GameObject> ref_test;   // the part that turns to face the player
  int destIndex = 0;
  float delaytime = 0;
  bool can_callAnim = false;
  bool can_Lookat = false;
  bool isAlive = true;
  bool canAssign = true;
  bool attackAgain = true;
  bool isEnemyset = true;
  int indexP = 0;
  int temp = 0;  // variant: 0 walker, 1 runner, 2 eater
  float time = 0;
  float dist = 0;  // last distance to "Zombies_Target"
  engine::Ref<engine::ClipPlayer> ref_anim;

  void Awake() override;
  void Start() override;
  void Update() override;

  void setDestinations();
  void AttackOnPlayer();
  engine::Routine PlayerGetHit();
  void canAttackAgain();
  void LookatPlayer();
  void canEnemyDie();
  void setAnims();

  template <class T> static void reflectShared(engine::Reflector<T>& r);

 private:
  engine::GameObject* target();
  engine::GameObject* player();
  engine::NavMeshAgent* agent();
  bool outOfStrikePlace(const std::optional<StrikeView>& view);
  void walkToStrikePlace(const engine::Vec3& place);
  void keepApproaching();
  float topHeight() const;
  engine::Ref<engine::GameObject> target_, player_;
  engine::Ref<engine::NavMeshAgent> agent_;
  float approachStop_ = 0;  // the agent's stopping distance as the scene set it
  // Sent on its way by setDestinations on the last frame, its clip and agent
  // untouched since: the next frame only moves its destination.
  bool approaching_ = false;
};

struct CloseStrikeBand {
  static constexpr float kStrikeBelow = 1.5f;
};
struct WideStrikeBand {
  static constexpr float kStrikeBelow = 3.5f;
};

class EnemyController : public ZombieController<CloseStrikeBand> {
  ENGINE_COMPONENT(EnemyController, engine::Component)
};

class EnemyController1 : public ZombieController<WideStrikeBand> {
  ENGINE_COMPONENT(EnemyController1, engine::Component)
};

// 100 points of health for enemies driven by an animator.
class EnemYHEalth : public engine::Component {
  ENGINE_COMPONENT(EnemYHEalth, engine::Component)
  float Healh = 100;
  void Damage_Enemy();
};

// Holds one tuning value; no behaviour.
class Zombies_Controller : public engine::Component {
  ENGINE_COMPONENT(Zombies_Controller, engine::Component)
  float Dectection_Radius = 0;
};
