/*
 * Drives a zombie by its distance to the target object, measured afresh on each frame while it
 * lives. In the outer band it walks in, closer it first takes a place where the camera shows it,
 * and then it strikes. A strike clears a flag that a delayed call sets again, and a routine deals
 * the damage between the two. Death ends the frame updates at once and removes the object later.
 * The template bodies live here and are instantiated for two strike bands; a simpler
 * animator-driven health and a tuning holder follow.
 */
#include "actors/enemy_controller.h"

#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace {

// Zombies converge on this point; strikes hurt only within 4 of it.
constexpr float kApproachFrom = kZombieApproachRange;
constexpr float kApproachUntil = 3.5f;    // exclusive
constexpr float kNoOrderWithin = 0.1f;
constexpr float kHurtsWithin = 4.0f;

struct Variant {
  const char* moving;
  float speed;
  const char* strike;
  const char* idle;
};
// Rows are picked by `temp`, so their order gives the variant its meaning, and the random draw in
// Start must stay within the number of rows.
constexpr Variant kVariants[] = {
    {"walk", 1.5f, "attack2", "idle"},
    {"run", 2.5f, "attack1", "crouch"},
    {"walk", 1.5f, "attack2", "eat1"},
};

// Scene objects are looked up again only once the one found is gone.
engine::GameObject* findCached(engine::Ref<engine::GameObject>& cache, const char* name) {
  // An inactive object counts as gone too. While nothing is found the cache stays empty, so the
  // search by name runs again on every call.
  if (!cache || !cache->activeInHierarchy()) cache = engine::Ref<engine::GameObject>(engine::GameObject::find(name));
  return cache.get();
}

}  // namespace

template <class Band> engine::GameObject* ZombieController<Band>::target() { return findCached(target_, "Zombies_Target"); }
template <class Band> engine::GameObject* ZombieController<Band>::player() { return findCached(player_, "Player_Controller"); }

template <class Band> engine::NavMeshAgent* ZombieController<Band>::agent() {
  if (!agent_) agent_ = engine::Ref<engine::NavMeshAgent>(gameObject().template getComponent<engine::NavMeshAgent>());
  return agent_.get();
}

template <class Band> void ZombieController<Band>::Awake() {
  ref_anim = engine::Ref<engine::ClipPlayer>(gameObject().template getComponent<engine::ClipPlayer>());
}

template <class Band> void ZombieController<Band>::Start() {
  // Saved before walkToStrikePlace can set the agent's value to 0; both approach methods put it
  // back from here.
  if (engine::NavMeshAgent* a = agent()) approachStop_ = a->stoppingDistance;
  isEnemyset = true;
  temp = engine::Random::rangeInclusive(0, 2);
  currentTime = enemyCurrentTime = time = static_cast<float>(engine::Time::time());
  invoke("LookatPlayer", 0.4f);
  attackAgain = true;
}

template <class Band> void ZombieController<Band>::Update() {
  if (!isAlive) return;
  engine::GameObject* goal = target();
  if (can_Lookat && ref_test)
    if (engine::GameObject* p = player()) ref_test->transform().lookAt(p->transform().position());
  if (!goal) return;
  const float d = glm::distance(goal->transform().position(), transform().position());
  dist = d;
  // Exactly 30 is still in the band and exactly 3.5 is not. At 10 the zombie gets walking orders
  // and Update ends here; beyond 30 it falls through, where no view is taken and the strike test
  // fails.
  if (d <= kApproachFrom && d > kApproachUntil) {
    if (approaching_) keepApproaching();
    else setDestinations();
    return;
  }
  approaching_ = false;
  const std::optional<StrikeView> view = d <= kApproachUntil ? StrikeView::ofMainCamera() : std::nullopt;
  if (outOfStrikePlace(view)) return;
  // From its place in front a dog may stand a little beyond the band.
  const float reach = view ? std::max(Band::kStrikeBelow, view->distanceFor(topHeight()) + StrikeView::kTolerance)
                           : Band::kStrikeBelow;
  // Without a view, at a distance of 2 the close band (1.5) gives no order while the wide band
  // (3.5) strikes. With a view the reach can only grow, since the larger of the two values is
  // taken.
  if (d > kNoOrderWithin && d < reach && attackAgain) {
    if (isEnemyset) {
      // Takes over the target's rotation once per strike; canAttackAgain arms this again together
      // with the next strike.
      transform().setRotation(goal->transform().rotation());
      isEnemyset = false;
    }
    AttackOnPlayer();
  }
}

// Not yet where the player sees it strike: it walks there. Without a view
// every place will do.
template <class Band> bool ZombieController<Band>::outOfStrikePlace(const std::optional<StrikeView>& view) {
  if (!view) return false;
  const float top = topHeight();
  const engine::Vec3 feet = transform().position();
  if (view->shows(feet, top)) return false;
  // Ordered afresh on each frame until the view shows the zombie. The true result ends Update, so
  // no strike starts on the way.
  walkToStrikePlace(view->placeFor(feet, top));
  return true;
}

template <class Band> void ZombieController<Band>::walkToStrikePlace(const engine::Vec3& place) {
  engine::NavMeshAgent* a = agent();
  const Variant& v = kVariants[temp];
  // The clip, speed and stopping distance change here, so the next approach has to go through the
  // full setDestinations and not the short keepApproaching.
  approaching_ = false;
  if (ref_anim) ref_anim->crossFade(v.moving);
  if (!a) return;
  a->acceleration = 8;
  a->speed = v.speed;
  a->stoppingDistance = 0;  // to the place itself, not short of it
  a->resume();
  a->setDestination(place);
}

// The top of what the player shoots at (its box), in world space.
template <class Band> float ZombieController<Band>::topHeight() const {
  if (const auto* box = gameObject().template getComponent<engine::BoxCollider>()) return box->bounds().max.y;
  return transform().position().y + 1.8f;
}

template <class Band> void ZombieController<Band>::setDestinations() {
  engine::NavMeshAgent* a = agent();
  const Variant& v = kVariants[temp];
  if (a) {
    a->stoppingDistance = approachStop_;
    a->acceleration = 8;
    a->speed = 1.5f;
    // Stopped and resumed at once, so it moves again after a strike.
    a->stop();
    a->resume();
    a->speed = v.speed;
  }
  if (ref_anim) ref_anim->crossFade(v.moving);
  if (a)
    if (engine::GameObject* goal = target()) a->setDestination(goal->transform().position());
  approaching_ = true;
}

// What setDestinations would do again on a frame after it: the agent's
// settings and destination; its clip already plays, and an agent no one
// stopped needs no stop and resume.
template <class Band> void ZombieController<Band>::keepApproaching() {
  engine::NavMeshAgent* a = agent();
  if (!a) return;
  a->stoppingDistance = approachStop_;
  a->acceleration = 8;
  a->speed = kVariants[temp].speed;
  // Something else may have stopped the agent since the last frame; setting a destination alone is
  // not relied on to get it moving.
  if (a->isStopped()) a->resume();
  if (engine::GameObject* goal = target()) a->setDestination(goal->transform().position());
}

template <class Band> void ZombieController<Band>::AttackOnPlayer() {
  // Cleared first, so the following frames cannot start a second strike while this one is under
  // way.
  attackAgain = false;
  approaching_ = false;
  if (engine::NavMeshAgent* a = agent()) a->stop();
  startRoutine("PlayerGetHit", PlayerGetHit());
  if (ref_anim) ref_anim->play(kVariants[temp].strike);
}

template <class Band> engine::Routine ZombieController<Band>::PlayerGetHit() {
  co_await engine::WaitForSeconds(2);
  // Scheduled before the damage test, so a blow that misses still leads to another strike. The
  // waits add up: damage at 2 s, ready again at 2 + 1 = 3 s.
  invoke("canAttackAgain", 1);
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  // `dist` is the value from the latest Update, not from the start of the strike, so a zombie now
  // 4 or more from the target does no harm. A health bar of width 2 or less takes no further
  // strikes.
  if (battle && battle->playerHealthBarWidth > 2 && dist < kHurtsWithin) battle->strikePlayer(transform().position());
}

template <class Band> void ZombieController<Band>::canAttackAgain() {
  attackAgain = true;
  isEnemyset = true;
}

template <class Band> void ZombieController<Band>::LookatPlayer() { can_Lookat = true; }

template <class Band> void ZombieController<Band>::canEnemyDie() {
  // A repeated kill does nothing, so the body is taken apart and its removal scheduled just once.
  if (!isAlive) return;
  isAlive = false;
  approaching_ = false;
  engine::World& world = this->world();
  if (auto* body = gameObject().template getComponent<engine::Rigidbody>()) world.destroy(*body);
  if (engine::NavMeshAgent* a = agent()) {
    a->acceleration = 200;
    a->speed = 0;
    a->stop();
    a->setEnabled(false);
  }
  // Played, not cross-faded: the body has no clip of its own to blend from,
  // and a fade from its rest pose would hold it upright for its first frames.
  if (enemyMesh)
    if (auto* clips = enemyMesh->getComponent<engine::ClipPlayer>()) clips->play("fallBack");
  if (gunAI) world.destroy(*gunAI);
  // The delay leaves the fall 3 s to be seen. Until then the object still exists, and other code
  // has to check `isAlive` to tell it from a live zombie.
  world.destroy(gameObject(), 3);
}

template <class Band> void ZombieController<Band>::setAnims() {
  // The idle clip replaces the moving one, so the next frame in the approach band must run
  // setDestinations to bring the moving clip back.
  approaching_ = false;
  if (ref_anim) ref_anim->crossFade(kVariants[temp].idle);
}

template <class Band>
template <class T>
void ZombieController<Band>::reflectShared(engine::Reflector<T>& r) {
  using Z = ZombieController<Band>;
  // Both enemy classes register the same names through this one function, so a field added here
  // appears on both. Running state such as `isAlive`, `temp` and `dist` is left out.
  r.field("enemyMesh", &Z::enemyMesh);
  r.field("destinationChangeRate", &Z::destinationChangeRate);
  r.field("gunAI", &Z::gunAI);
  r.field("ref_test", &Z::ref_test);
  r.field("destIndex", &Z::destIndex);
  r.field("delaytime", &Z::delaytime);
  r.field("can_callAnim", &Z::can_callAnim);
  r.field("indexP", &Z::indexP);
  r.op("setDestinations", &Z::setDestinations);
  r.op("AttackOnPlayer", &Z::AttackOnPlayer);
  r.op("canAttackAgain", &Z::canAttackAgain);
  r.op("LookatPlayer", &Z::LookatPlayer);
  r.op("canEnemyDie", &Z::canEnemyDie);
  r.op("setAnims", &Z::setAnims);
}

// The member bodies are visible only in this source file, so a new strike band needs its own line
// here or it will not link.
template class ZombieController<CloseStrikeBand>;
template class ZombieController<WideStrikeBand>;

ENGINE_REFLECT(EnemyController) { reflectShared(r); }
ENGINE_REFLECT(EnemyController1) { reflectShared(r); }

ENGINE_REFLECT(EnemYHEalth) {
  r.field("Healh", &EnemYHEalth::Healh);
  r.op("Damage_Enemy", &EnemYHEalth::Damage_Enemy);
}

void EnemYHEalth::Damage_Enemy() {
  // From 100 the first call leaves 50 and the second 0, which switches the box off and sets the
  // death trigger. Later calls go below zero and set the trigger again.
  Healh -= 50;
  engine::log::debug("EnemYHEalth: ", Healh);
  if (Healh > 0) return;
  if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
  if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setTrigger("canDie");
}

ENGINE_REFLECT(Zombies_Controller) { r.field("Dectection_Radius", &Zombies_Controller::Dectection_Radius); }
