#pragma once
// The rifle kit: a launcher that fires physical rounds from a magazine, the
// input component that reloads it from the keyboard or the gamepad, and the
// ammunition base on every round.
//
// Hooks for the game: derive from RifleInput to decide when the rifle may
// fire (it calls launcher->Fire()), and from RifleAmmunition to decide what
// a round does to the object it touched (DamageTarget) with the round's
// `damage`.

#include <string>

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/weapons/projectile.h"

namespace engine {

// Fires one round per shot from the muzzle, at most every `shotInterval`,
// while the magazine has rounds; reloading takes `reloadTime` and refills
// it. All times in seconds of game time, so a paused game neither fires
// nor reloads. Each round it fires carries the launcher's `damage`.
class RifleLauncher : public Component {
  ENGINE_COMPONENT(RifleLauncher, Component)
  float shotInterval = 0.1f;  // seconds between two shots
  int magazineSize = 20;      // rounds
  float reloadTime = 1;       // seconds
  float damage = 100;         // health points a round takes from what it hits
  TemplateRef round;          // copied at the muzzle for each shot
  TemplateRef shellCasing;    // optional: ejected at `ejector` for each shot
  TemplateRef muzzleFlash;    // optional: made at the muzzle for each shot, facing along it
  Ref<GameObject> muzzle;     // where rounds start and which way they fly; the launcher's object when unset
  Ref<GameObject> ejector;
  Ref<Animator> animator;     // gets the triggers "Fire" and "Reload"
  Ref<AudioSource> audioSource;
  AudioClip shotSound, misfireSound, reloadSound;

  void Awake() override;
  void Update() override;

  // One shot: a round, the "Fire" trigger and the shot sound; with an empty
  // magazine only the misfire sound. Ignored within `shotInterval` of the
  // last pull and while reloading.
  void Fire();
  // Starts a reload ("Reload" trigger, reload sound) unless one runs or the
  // magazine is full.
  void Reload();
  // A change of weapon: magazines of `size` rounds from now on, and the
  // rounds of the last one go with them. A loaded weapon is full at once;
  // otherwise a reload starts (one under way starts over).
  void changeMagazine(int size, bool loaded);

  int roundsLeft() const { return roundsLeft_; }
  bool reloading() const { return reloadDoneAt_ >= 0; }
  int shotsFired() const { return shotsFired_; }  // rounds launched since first active

 private:
  void launchRound();
  void play(const AudioClip& clip);
  void trigger(const char* name);

  int roundsLeft_ = 0;
  int shotsFired_ = 0;
  double nextPullAt_ = 0;     // game time
  double reloadDoneAt_ = -1;  // game time, <0 when not reloading
};

// Reads the reload input each frame: the R key or the gamepad's West
// button. The game's derived class adds the fire operation it binds.
class RifleInput : public Component {
  ENGINE_COMPONENT(RifleInput, Component)
  Ref<RifleLauncher> launcher;  // the launcher on the same object, taken when first active if unset

  void Start() override;
  void Update() override;
};

// The round's side of a hit: at each contact the round leaves `hitEffect`
// at the contact point, calls DamageTarget with the object it touched, and
// is destroyed.
class RifleAmmunition : public Projectile {
  ENGINE_COMPONENT(RifleAmmunition, Projectile)
  TemplateRef hitEffect;  // made at the contact point, facing out of the surface
  float damage = 100;     // health points; the launcher that fires the round sets it

  // What the round does to what it touched; the kit's own does nothing.
  virtual void DamageTarget(GameObject& target) {}

 protected:
  void onImpact(const RaycastHit& hit) override;
};

}  // namespace engine
