/*
 * Simulates each emitter's particles and keeps the world's live total in step with them. Update
 * ages and moves what is alive, then emits what the rate owes, so newborns stay unmoved until the
 * next frame and can use slots freed in this one. Births pass through Emit, which trims them to
 * the room left and adds them to the registry's liveParticles; age and Clear subtract what they
 * drop. Code that changes particles_ elsewhere must adjust that total too, or the world cap
 * drifts.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/render/draw_registry.h"
#include "platform/scene/reflect.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace engine {

ENGINE_REFLECT(ParticleSystem) {
  r.field("emissionRate", &ParticleSystem::emissionRate);
  r.field("burstCount", &ParticleSystem::burstCount);
  r.field("maxParticles", &ParticleSystem::maxParticles);
  r.field("startLifetime", &ParticleSystem::startLifetime);
  r.field("lifetimeSpread", &ParticleSystem::lifetimeSpread);
  r.field("startSpeed", &ParticleSystem::startSpeed);
  r.field("speedSpread", &ParticleSystem::speedSpread);
  r.field("direction", &ParticleSystem::direction);
  r.field("spreadAngle", &ParticleSystem::spreadAngle);
  r.field("boxSize", &ParticleSystem::boxSize);
  r.field("startSize", &ParticleSystem::startSize);
  r.field("endSizeScale", &ParticleSystem::endSizeScale);
  r.field("endColor", &ParticleSystem::endColor);
  r.field("gravityModifier", &ParticleSystem::gravityModifier);
  r.field("stretchWithVelocity", &ParticleSystem::stretchWithVelocity);
  r.field("playOnAwake", &ParticleSystem::playOnAwake);
  r.field("looping", &ParticleSystem::looping);
  r.field("duration", &ParticleSystem::duration);
  r.op("Play", &ParticleSystem::Play);
  r.op("Stop", &ParticleSystem::Stop);
  r.op("Clear", &ParticleSystem::Clear);
}

namespace {

// A unit vector within `degrees` of the unit vector `axis`, spread evenly
// over the cap; `draw(min, max)` gives the random numbers.
template <class Draw> Vec3 withinCone(const Vec3& axis, float degrees, Draw&& draw) {
  if (degrees <= 0) return axis;
  // Equal steps of height along a sphere's axis cover equal areas, so an even draw of z spreads
  // evenly over the cap. At 60 degrees z runs from 0.5 to 1, and ring at z = 0.5 is about 0.866;
  // at 180 it runs from -1 and covers the whole sphere.
  const float cosMax = std::cos(glm::radians(std::min(degrees, 180.0f)));
  const float z = draw(cosMax, 1.0f);
  const float turn = draw(0.0f, glm::two_pi<float>());
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  // An axis near Y would make the cross product with Y almost zero and impossible to normalise, so
  // X takes over there.
  const Vec3 helper = std::abs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 u = glm::normalize(glm::cross(helper, axis));
  const Vec3 v = glm::cross(axis, u);
  return axis * z + (u * std::cos(turn) + v * std::sin(turn)) * ring;
}

// xorshift32: small, fast and plenty for where a speck goes.
std::uint32_t nextState(std::uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

}  // namespace

void ParticleSystem::Awake() {
  DrawRegistry& registry = world().service<DrawRegistry>();
  random_ = nextState(0x9E3779B9u ^ (++registry.emittersWoken * 2654435761u));
  // Zero maps to itself in nextState, which would freeze the stream. Seeding must also come before
  // Play, whose burst draws from it at once.
  if (random_ == 0) random_ = 1;
  if (playOnAwake) Play();
}

float ParticleSystem::draw(float min, float max) {
  random_ = nextState(random_);
  // The top 24 bits fit a float exactly, so the fraction runs from 0 to just under 1: a state of
  // 0x80000000 gives 0.5, the middle of the range. Even an empty range uses up one step of the
  // stream.
  return min + (max - min) * static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnDisable() {
  // Gives this emitter's share of the world total back. playing_ is left as it was.
  Clear();
  Renderer::OnDisable();
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  age(dt);
  emitFor(dt);
}

// Calling this while already playing restarts the duration and fires the burst again; live
// particles stay.
void ParticleSystem::Play() {
  playing_ = true;
  playedFor_ = 0;
  owed_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  if (particles_.empty()) return;
  // The count is read from the vector, so this has to come before the clear.
  if (auto* registry = world().findService<DrawRegistry>()) registry->liveParticles -= particleCount();
  particles_.clear();
}

// Works on a stopped emitter too. Births beyond the room are lost, not owed: with 990 of 1000 live
// and space in the world, a count of 50 makes 10.
void ParticleSystem::Emit(int count) {
  const int births = std::min(count, roomForBirths());
  if (births <= 0) return;
  world().service<DrawRegistry>().liveParticles += births;
  for (int i = 0; i < births; ++i) spawnOne();
}

int ParticleSystem::roomForBirths() const {
  const auto* registry = world().findService<DrawRegistry>();
  const int worldRoom = kMaxLiveParticles - (registry ? registry->liveParticles : 0);
  // Clamped at 0 because maxParticles can be lowered below the number already live.
  return std::max(0, std::min(maxParticles - particleCount(), worldRoom));
}

Color ParticleSystem::colorAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  const Color& a = material->color;
  return {a.r + (endColor.r - a.r) * t, a.g + (endColor.g - a.g) * t, a.b + (endColor.b - a.b) * t,
          a.a + (endColor.a - a.a) * t};
}

Vec2 ParticleSystem::sizeAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // With a start size of 0.1 and an end scale of 3, half a life gives 0.1 * (1 + 2 * 0.5) = 0.2.
  return startSize * (1 + (endSizeScale - 1) * t);
}

// Retired particles are swapped out: the order of the live ones does not matter.
void ParticleSystem::age(float dt) {
  const Vec3 pull = Physics::gravity() * gravityModifier * dt;
  std::size_t i = 0;
  int retired = 0;
  while (i < particles_.size()) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, since the particle moved in from the back has not been aged yet in
      // this step.
      p = particles_.back();
      particles_.pop_back();
      ++retired;
      continue;
    }
    // Velocity changes first, so the position moves by the new velocity.
    p.velocity += pull;
    p.position += p.velocity * dt;
    ++i;
  }
  if (retired > 0)
    if (auto* registry = world().findService<DrawRegistry>()) registry->liveParticles -= retired;
}

void ParticleSystem::emitFor(float dt) {
  if (!playing_) return;
  playedFor_ += dt;
  // The frame that reaches the duration emits nothing by rate, so a duration of 0 leaves just the
  // burst.
  if (!looping && playedFor_ >= duration) {
    playing_ = false;
    return;
  }
  // Carrying the fraction keeps the rate right at any frame length: 10 per second over 0.25 s owes
  // 2.5, so 2 are born and 0.5 waits; the next such frame owes 3.
  owed_ += std::max(emissionRate, 0.0f) * dt;
  const int due = static_cast<int>(owed_);
  owed_ -= static_cast<float>(due);
  Emit(due);
}

void ParticleSystem::spawnOne() {
  const Vec3 half = boxSize * 0.5f;
  // Braces fix the order of the three draws as x, y, z; in a call with parentheses the compiler
  // could choose it, and the same seed could give other places.
  const Vec3 local{draw(-half.x, half.x), draw(-half.y, half.y), draw(-half.z, half.z)};
  Particle p;
  p.position = transform().transformPoint(local);
  p.velocity = birthVelocity();
  // A lifetime of 2 with a spread of 0.5 falls between 1 and 2. The floor keeps colorAt and sizeAt
  // from dividing by zero.
  p.lifetime = std::max(startLifetime * (1 - draw(0, std::clamp(lifetimeSpread, 0.0f, 1.0f))), 0.001f);
  particles_.push_back(p);
}

Vec3 ParticleSystem::birthVelocity() {
  const float length = glm::length(direction);
  // A zero direction cannot be normalised, so it falls back to world up, whatever the emitter's
  // rotation.
  const Vec3 axis = length > 0 ? transform().transformDirection(direction / length) : Vec3(0, 1, 0);
  const auto random = [this](float min, float max) { return draw(min, max); };
  const float speed = startSpeed * (1 - draw(0, std::clamp(speedSpread, 0.0f, 1.0f)));
  return withinCone(glm::normalize(axis), spreadAngle, random) * speed;
}

}  // namespace engine
