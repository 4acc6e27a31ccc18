#pragma once
// The first-person kit: the touch look (drag anywhere no button or joystick
// took to turn the view) and the damage handler (health, death sound,
// death objects, removal).
//
// Hooks for the game: the touch look asks WeaponKitSettings::lookSensitivity
// when first active; derive from DamageHandler and replace reportDeath to
// act between the death sound and the removal.

#include <optional>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace engine {

namespace input {
class Input;
}

// Turns `yawTarget` about the world's up axis and `pitchTarget` about its
// own right axis by the drag of one finger. It claims (input::Owner::Look)
// in LateUpdate only a touch that begins unclaimed, so UI widgets and
// joysticks keep theirs; the mouse counts as one more touch.
class TouchLook : public Component {
  ENGINE_COMPONENT(TouchLook, Component)
  Vec2 RotationSensitivity{0.5f, 0.5f};  // horizontal, vertical: times degreesPerPixel
  float degreesPerPixel = 0.25f;         // turn per pixel of drag at sensitivity 1
  float minPitch = -60, maxPitch = 60;   // degrees, positive looks down
  Ref<GameObject> yawTarget;    // this object when unset
  Ref<GameObject> pitchTarget;  // this object when unset
  // Times the turn, set from frame to frame by the game's aim help (it
  // slows the look over an enemy); 1 leaves the drag as it is.
  float slowdown = 1;

  void Start() override;
  void LateUpdate() override;

  bool looking() const { return touchId_.has_value(); }
  // Turns by `degrees` (x: yaw to the right, y: pitch down), within the
  // pitch limits, as a drag would.
  void turnDegrees(const Vec2& degrees);

 private:
  static std::optional<int> claimFreshTouch(input::Input& in);
  void followFinger(const input::Input& in);
  void turnBy(const Vec2& pixels);

  std::optional<int> touchId_;
};

// Health of an enemy or a live grenade. ApplyDamage lowers it; at 0 Die
// runs: the death sound, reportDeath, the death objects, the removal.
class DamageHandler : public Component {
  ENGINE_COMPONENT(DamageHandler, Component)
  float health = 100;                   // points
  AudioClip deathSound;                 // on the object's audio source, if it has one
  std::vector<TemplateRef> deathObjects;  // made where the object was
  bool destroyOnDeath = true;           // false: the object is only deactivated

  void ApplyDamage(float amount);
  // Only while enabled on an active object, once.
  void Die();
  bool dead() const { return dead_; }

 protected:
  // Between the death sound and the death objects; the kit's own is empty.
  virtual void reportDeath() {}

 private:
  void playDeathSound();
  void leaveDeathObjects();
  bool dead_ = false;
};

}  // namespace engine
