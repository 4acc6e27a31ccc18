#pragma once
// A particle emitter: it gives birth to small quads that face the camera,
// moves them by their velocity and gravity, and retires them after their
// lifetime. The simulation runs in Update on game time, with or without a
// window (a paused game holds every particle where it is); the renderer
// draws each live particle as one instance of the quad, in the see-through
// pass, or the additive one when the material's shader is
// "Particles/Additive". Particles live in world space: moving the emitter
// moves where new ones are born, not the ones already out.
//
// Each emitter draws its births from a stream of its own, seeded in the
// order emitters wake, never from the game's random source: an effect
// added or changed does not shift what a seeded battle draws.
//
// Births are capped twice: at `maxParticles` per emitter and at
// kMaxLiveParticles in the whole world, so a heavy scene drops new births
// instead of slowing every frame.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace engine {

// Live particles of every emitter of a world together, at most.
inline constexpr int kMaxLiveParticles = 6000;

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;       // seconds since birth
  float lifetime = 1;  // seconds
};

class ParticleSystem : public Renderer {
  ENGINE_COMPONENT(ParticleSystem, Renderer)
  float emissionRate = 10;        // births per second while playing
  int burstCount = 0;             // births at once when it starts playing
  int maxParticles = 1000;        // live at once on this emitter
  float startLifetime = 1;        // seconds
  float lifetimeSpread = 0;       // 0..1: each lifetime is cut by up to this share
  float startSpeed = 5;           // units per second
  float speedSpread = 0;          // 0..1: each speed is cut by up to this share
  Vec3 direction{0, 1, 0};        // of the births' velocity, in the emitter's space
  float spreadAngle = 0;          // degrees around `direction`; 180 sends them every way
  Vec3 boxSize{0, 0, 0};          // births spread over this box around the emitter, its own space
  Vec2 startSize{0.1f, 0.1f};     // width and height, scene units
  float endSizeScale = 1;         // size at the end of a life, times the start size
  Color endColor{1, 1, 1, 0};     // the material's colour blends into this over a life
  float gravityModifier = 0;      // times the physics gravity
  bool stretchWithVelocity = false;  // the height runs along the flight (rain streaks)
  bool playOnAwake = true;
  bool looping = true;            // false: the emitter stops after `duration`
  float duration = 1;             // seconds of emission of one play, when not looping

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  void Play();   // starts emitting (with its burst) from now
  void Stop();   // no more births; live particles run out their lives
  void Clear();  // retires every live particle at once
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Where a particle stands in its life, for the renderer.
  Color colorAt(const Particle& p) const;
  Vec2 sizeAt(const Particle& p) const;

 private:
  void age(float dt);
  void emitFor(float dt);
  void spawnOne();
  Vec3 birthVelocity();
  int roomForBirths() const;
  float draw(float min, float max);  // from this emitter's own stream

  std::vector<Particle> particles_;
  bool playing_ = false;
  float playedFor_ = 0;  // seconds since Play
  float owed_ = 0;       // births owed by the rate, carried to the next frame
  std::uint32_t random_ = 1;  // the stream's state, never 0
};

}  // namespace engine
