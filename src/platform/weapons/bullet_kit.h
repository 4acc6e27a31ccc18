#pragma once
// The bullet kit: a gun that fires bullets, the bullets (damage and push),
// the hit receivers on the parts that bullets can hit, the enemy health
// that leaves a dead body, and hit sounds.
//
// Hooks for the game: derive from BulletHitReceiver and replace OnHit; the
// kit's sounds ask WeaponKitSettings::bulletKitSoundOn when first active.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/weapons/projectile.h"

namespace engine {

// Fires one bullet from the muzzle per call, at most every `shotInterval`
// seconds of game time, with its shot sound on the object's audio source.
class Gun : public Component {
  ENGINE_COMPONENT(Gun, Component)
  TemplateRef bullet;          // carries a GunBullet
  Ref<GameObject> muzzle;      // the gun's object when unset
  float shotInterval = 0.15f;  // seconds
  AudioClip shotSound;

  void Start() override;
  void Fire();

 private:
  double nextShotAt_ = 0;
};

// A bullet of the kit. At the first collider it crosses it calls OnHit of
// every hit receiver on the object hit; its own audio source (a fly-by
// sound, say) follows the kit's sound setting.
class GunBullet : public Projectile {
  ENGINE_COMPONENT(GunBullet, Projectile)
  int Damage = 10;    // health points taken by a body hit
  int HitForce = 5;   // newton-seconds: the push along the flight

  void Start() override;

 protected:
  void onImpact(const RaycastHit& hit) override;
};

// Health that, when it runs out, replaces its object by a dead body: one of
// `deadBodies` chosen by the damage's variant, placed where the enemy
// stood and pushed by the force of the killing hit.
class DeadBodyHealth : public Component {
  ENGINE_COMPONENT(DeadBodyHealth, Component)
  float health = 100;                 // points
  std::vector<TemplateRef> deadBodies;  // by death variant

  // Lowers the health by `amount`; at 0 or below the object is replaced by
  // deadBodies[variant] (the last one for a variant past the end) and
  // destroyed. Ignored once dead. `force` in newton-seconds.
  void TakeDamage(int amount, const Vec3& force, int variant);
  bool dead() const { return dead_; }
  // The dead body that replaced the object, while it lives.
  GameObject* deadBody() const { return deadBody_.get(); }

 private:
  void replaceByDeadBody(const Vec3& force, int variant);
  bool dead_ = false;
  Ref<GameObject> deadBody_;
};

// A one-shot hit sound: plays one of `clips` when first active, then
// removes its object after `lifetime`.
class BulletHitSound : public Component {
  ENGINE_COMPONENT(BulletHitSound, Component)
  std::vector<AudioClip> clips;  // one is drawn at random
  float lifetime = 2;            // seconds of game time

  void Start() override;
};

// What a bullet hits. The kit's own hit plays the hit sound at the point
// and runs the base hit; game receivers replace OnHit and reuse the two.
class BulletHitReceiver : public Component {
  ENGINE_COMPONENT(BulletHitReceiver, Component)
  Ref<GameObject> RootObject;  // the enemy's root; this object's root when unset
  TemplateRef hitSound;        // carries a BulletHitSound

  void Awake() override;

  virtual void OnHit(const RaycastHit& hit, GunBullet& bullet);
  // Leaves the hit sound at `point`.
  void playHitSound(const Vec3& point);
  // Pushes a dynamic body of this object along the flight by HitForce.
  void baseHit(const RaycastHit& hit, GunBullet& bullet);
};

}  // namespace engine
