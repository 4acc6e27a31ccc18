/*
 * Holds two independent components. FakeFire is a chain of timed steps in which Start schedules
 * Fake_Fire and that schedules changePOS; an unset reference skips its own part and the chain goes
 * on. Enemy works frame by frame, counting down to a new target, then turning and stepping
 * straight toward it. The countdown is in frames but the movement uses frame time, so a higher
 * frame rate changes targets sooner without changing the speed.
 */
#include "actors/scripted_enemies.h"

#include "platform/audio/audio_clip_codec.h"
#include "platform/core/random.h"
#include "platform/nav/nav.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(FakeFire) {
  r.field("ref_gun", &FakeFire::ref_gun);
  r.field("dest", &FakeFire::dest);
  r.field("ref_anim", &FakeFire::ref_anim);
  r.op("Fake_Fire", &FakeFire::Fake_Fire);
  r.op("changePOS", &FakeFire::changePOS);
}

ENGINE_REFLECT(Enemy) {
  r.field("Myself", &Enemy::Myself);
  r.field("Speed", &Enemy::Speed);
  r.field("footstepSound", &Enemy::footstepSound);
  r.field("targetPosition", &Enemy::targetPosition);
  r.field("timethink", &Enemy::timethink);
}

void FakeFire::Start() { invoke("Fake_Fire", 3); }

void FakeFire::Fake_Fire() {
  if (ref_anim) ref_anim->play("fallBack");
  if (ref_gun) ref_gun->Gun_Fire();
  invoke("changePOS", 1.5f);
}

void FakeFire::changePOS() {
  if (auto* clips = gameObject().getComponent<engine::ClipPlayer>()) clips->play("Run_Forward_Aim");
  auto* agent = gameObject().getComponent<engine::NavMeshAgent>();
  // The position is read once, so moving dest afterwards does not redirect the agent.
  if (agent && dest) agent->setDestination(dest->transform().position());
}

namespace {

constexpr float kRunFade = 0.3f;   // seconds
constexpr float kTurnRate = 5;     // fraction of the turn per second
constexpr int kFieldHalf = 200;    // targets in -200..199 on x and z
constexpr int kThinkMin = 100, kThinkMax = 500;  // frames, the end excluded

}  // namespace

void Enemy::Start() { run(); }

void Enemy::run() {
  if (!Myself) return;
  if (auto* clips = Myself->getComponent<engine::ClipPlayer>()) clips->crossFade("Run", kRunFade);
}

void Enemy::thinkOfTarget() {
  // With the default of 0 the first Update draws a target; a positive value from the scene keeps
  // the scene's targetPosition until it runs out.
  if (timethink > 0) {
    --timethink;
    return;
  }
  targetPosition = {static_cast<float>(engine::Random::rangeExclusive(-kFieldHalf, kFieldHalf)), 0,
                    static_cast<float>(engine::Random::rangeExclusive(-kFieldHalf, kFieldHalf))};
  timethink = engine::Random::rangeExclusive(kThinkMin, kThinkMax);
}

void Enemy::Update() {
  run();
  thinkOfTarget();
  engine::Transform& t = transform();
  // Levelling the target with the enemy keeps its facing free of pitch and its height unchanged.
  targetPosition.y = t.position().y;
  const engine::Vec3 to = targetPosition - t.position();
  const float dt = engine::Time::deltaTime();
  if (glm::length(to) > 0) {
    const engine::Quat facing = engine::lookRotation(glm::normalize(to));
    // The cap stops the turn overshooting on frames longer than 0.2 s, where 5 * dt passes 1.
    t.setRotation(glm::slerp(t.rotation(), facing, std::min(1.0f, kTurnRate * dt)));
  }
  const float step = Speed * dt;
  // Landing on the target when it is within one step prevents overshoot and, at zero distance,
  // avoids normalizing a zero vector.
  t.setPosition(glm::length(to) <= step ? targetPosition : t.position() + glm::normalize(to) * step);
}
