/*
 * Runs a rifle's magazine on the game clock and sends out its rounds. Reload only notes when it
 * will be done; Update compares that time with the clock and fills the magazine. A shot goes from
 * Fire through launchRound to a projectile, whose contact comes back in RifleAmmunition::onImpact.
 */
#include "platform/weapons/rifle_kit.h"

#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace engine {

ENGINE_REFLECT(RifleLauncher) {
  r.field("shotInterval", &RifleLauncher::shotInterval);
  r.field("magazineSize", &RifleLauncher::magazineSize);
  r.field("reloadTime", &RifleLauncher::reloadTime);
  r.field("damage", &RifleLauncher::damage);
  r.field("round", &RifleLauncher::round);
  r.field("shellCasing", &RifleLauncher::shellCasing);
  r.field("muzzleFlash", &RifleLauncher::muzzleFlash);
  r.field("muzzle", &RifleLauncher::muzzle);
  r.field("ejector", &RifleLauncher::ejector);
  r.field("animator", &RifleLauncher::animator);
  r.field("audioSource", &RifleLauncher::audioSource);
  r.field("shotSound", &RifleLauncher::shotSound);
  r.field("misfireSound", &RifleLauncher::misfireSound);
  r.field("reloadSound", &RifleLauncher::reloadSound);
  r.op("Fire", &RifleLauncher::Fire);
  r.op("Reload", &RifleLauncher::Reload);
}

ENGINE_REFLECT(RifleInput) { r.field("launcher", &RifleInput::launcher); }

ENGINE_REFLECT(RifleAmmunition) {
  r.field("hitEffect", &RifleAmmunition::hitEffect);
  r.field("damage", &RifleAmmunition::damage);
}

void RifleLauncher::Awake() { roundsLeft_ = magazineSize; }

void RifleLauncher::Update() {
  if (reloading() && Time::time() >= reloadDoneAt_) {
    roundsLeft_ = magazineSize;
    reloadDoneAt_ = -1;
  }
}

void RifleLauncher::Fire() {
  const double now = Time::time();
  if (reloading() || now < nextPullAt_) return;
  // Counted from this pull, not from when it was due: with an interval of 0.1 s and a frame every
  // 0.04 s, held fire shoots at 0, 0.12 and 0.24 s. Set before the magazine is checked, so
  // misfires keep the same pace.
  nextPullAt_ = now + shotInterval;
  if (roundsLeft_ <= 0) {
    play(misfireSound);
    return;
  }
  --roundsLeft_;
  ++shotsFired_;
  trigger("Fire");
  play(shotSound);
  launchRound();
}

void RifleLauncher::Reload() {
  if (reloading() || roundsLeft_ >= magazineSize) return;
  reloadDoneAt_ = Time::time() + reloadTime;
  trigger("Reload");
  play(reloadSound);
}

void RifleLauncher::changeMagazine(int size, bool loaded) {
  magazineSize = size;
  roundsLeft_ = loaded ? size : 0;
  // Ends a running reload first, since Reload returns at once while one is under way. After a
  // loaded change it returns too, as the magazine is full.
  reloadDoneAt_ = -1;
  Reload();
}

void RifleLauncher::launchRound() {
  GameObject* shot = fireFrom(round, muzzle, transform());
  // The launcher's damage replaces the value the copy got from its template; a round without
  // RifleAmmunition is left as it is.
  if (auto* ammunition = shot ? shot->getComponent<RifleAmmunition>() : nullptr) ammunition->damage = damage;
  fireFrom(muzzleFlash, muzzle, transform());
  // Casings face the ejector's right, not its forward as rounds do at the muzzle.
  if (ejector) spawnAt(shellCasing, ejector->transform().position(), ejector->transform().right());
}

void RifleLauncher::play(const AudioClip& clip) {
  if (audioSource && !clip.empty()) audioSource->playOneShot(clip);
}

void RifleLauncher::trigger(const char* name) {
  if (animator) animator->setTrigger(name);
}

void RifleInput::Start() {
  if (!launcher) launcher = Ref<RifleLauncher>(gameObject().getComponent<RifleLauncher>());
}

void RifleInput::Update() {
  input::Input* in = input::Input::current();
  if (!in || !launcher) return;
  if (in->keyPressed(input::Key::R) || in->buttonPressed(input::Button::West)) launcher->Reload();
}

void RifleAmmunition::onImpact(const RaycastHit& hit) {
  // The effect is placed before DamageTarget runs, so it appears whatever a derived class does to
  // the target.
  spawnAt(hitEffect, hit.point, hit.normal);
  DamageTarget(hit.gameObject());
}

}  // namespace engine
