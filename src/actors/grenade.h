#pragma once
// Grenades: the player's thrower (one grenade per press of the grenade
// button while any are left), the live grenade that flies, bounces and
// bursts after its fuse, the grenade count on the HUD, and the short shake
// a burst gives the camera.

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/widgets.h"

// Throws a copy of `grenade` from `from` (the camera): it leaves `reach`
// ahead along the look, tipped up by `lift` (against 1 forward), at
// `speed` units per second. Null with no template or world.
engine::GameObject* throwGrenade(const engine::TemplateRef& grenade, const engine::Transform& from, float lift,
                                 float speed, float reach = 0.5f);

class GrenadeThrower : public engine::Component {
  ENGINE_COMPONENT(GrenadeThrower, engine::Component)
  engine::TemplateRef grenade;              // the live grenade, copied for each throw
  int grenades = 3;                         // left to throw in this battle
  float throwSpeed = 14;                    // units per second
  float throwLift = 0.3f;                   // upward part added to the look direction before it is made unit length
  engine::Ref<engine::GameObject> throwFrom;  // where it leaves and which way (the camera); this object when unset
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip throwSound;

  // One grenade, unless none is left or the player has died.
  void Throw();
  int thrown() const { return thrown_; }

 private:
  int thrown_ = 0;
};

// The flight is the grenade's own, one swept ray per physics step, so it
// never passes through a thin wall: at a surface it bounces off, losing
// speed. Fuse and flight stop while the game is paused.
class Grenade : public engine::Component {
  ENGINE_COMPONENT(Grenade, engine::Component)
  float fuseTime = 2.5f;      // seconds of game time from the throw to the burst
  float blastRadius = 6;      // scene units from the grenade to an enemy's root
  float damage = 100;         // health points taken from each enemy in the blast (a zombie has 100)
  float bounciness = 0.35f;   // share of the speed kept by a bounce
  float radius = 0.08f;       // kept off the surfaces it touches, scene units
  float shakeSeconds = 0.5f;  // of the camera's shake at the burst
  float shakeStrength = 0.12f;  // scene units, at its start

  void Start() override;
  void FixedUpdate() override;

  void launch(const engine::Vec3& velocity) { velocity_ = velocity; }
  const engine::Vec3& velocity() const { return velocity_; }
  // Takes `damage` from every standing enemy within the blast through its
  // damage handler (which reports the kills it makes), shakes the camera,
  // then the grenade's own handler ends it (the explosion object, its
  // removal).
  void Explode();
  int killedByLastBurst() const { return killed_; }

 private:
  int hitEnemiesInBlast();
  void shakeCamera() const;

  engine::Vec3 velocity_{0};
  int killed_ = 0;
  bool exploded_ = false;
};

// Shows the thrower's grenades left.
class GrenadeCounter : public engine::Component {
  ENGINE_COMPONENT(GrenadeCounter, engine::Component)
  engine::Ref<GrenadeThrower> thrower;
  engine::Ref<engine::ui::Text> ref_countText;

  void LateUpdate() override;

 private:
  int shown_ = -1;
};

// Shakes its object (the camera) about where it rests for a while, then
// puts it back exactly; other code may turn it meanwhile, not move it.
class CameraShake : public engine::Component {
  ENGINE_COMPONENT(CameraShake, engine::Component)

  // A stronger or longer shake replaces a weaker one; none with the
  // player's reduced-motion option on.
  void shake(float seconds, float strength);
  bool shaking() const { return left_ > 0; }
  void LateUpdate() override;

 private:
  engine::Vec3 offset_{0};  // added to the resting place, scene units
  float left_ = 0, total_ = 0, strength_ = 0;
};
