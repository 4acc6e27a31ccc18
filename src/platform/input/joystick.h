#pragma once
// On-screen virtual joysticks. Each Joystick is a scene component that owns
// a region of the screen and is fed, in this order of precedence, by:
//   1. one finger (or the mouse, touch id kMouseTouchId) that began inside
//      its region and that no UI widget claimed: it claims it as
//      Owner::Joystick in Update; a second finger in the region is ignored
//      while the first is down;
//   2. its keys (WASD or the arrow keys), while any of them is held;
//   3. its gamepad stick, while that stick is outside the dead zone.
//
// Every frame in which a joystick is held off centre it raises
// Joystick::moved; when it is let go (finger up, last key up, stick back in
// the dead zone, or the joystick disabled while held) it raises
// Joystick::moveEnded once. Both carry the object's name and the axes.
// Subscribers add their handlers when enabled and remove them when disabled
// and destroyed; handlers of destroyed objects are dropped by Event.
//
// Axes are -1..1, x to the right and y up, after a round dead zone: a
// deflection of length <= deadZone reads (0, 0), above it the length is
// rescaled so that deadZone..1 maps to 0..1. They are never NaN.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine::input {

class Input;

// What a move or move-end event carries.
struct JoystickMove {
  std::string_view joystickName;  // the joystick's object name; valid while the object lives
  Vec2 joystickAxis{0, 0};   // -1..1, x right, y up; (0, 0) on move-end
};

enum class JoystickKeys { None, Wasd, Arrows };  // scene files: "none", "wasd", "arrows"
enum class JoystickStick { None, Left, Right };  // scene files: "none", "left", "right"

// Where the joystick draws itself, in screen pixels from the top-left corner.
struct JoystickView {
  bool visible = false;  // the joystick is active and enabled
  bool held = false;     // something feeds it now (draw it brighter)
  Vec2 baseCentre{0, 0};  // the ring: where the finger went down (floating) or the rest place
  Vec2 knob{0, 0};        // the thumb: baseCentre + axes * radius, y flipped to screen down
  float radius = 0;       // of the ring, pixels
  float opacity = 1;      // 0..1, multiplies the drawn alpha
};

class Joystick : public Component {
  ENGINE_COMPONENT(Joystick, Component)

  // The region a finger must begin in: corners in 0..1 of the screen's
  // width and height from the top-left, so it holds from 4:3 to 21:9.
  Vec2 regionMin{0, 0.35f};
  Vec2 regionMax{0.5f, 1};
  // The rest place of the base (the fixed base's centre): a corner of the
  // screen in 0..1 (top-left origin) plus an offset in screen heights
  // (x right, y up), so its distance from the edge is the same at any aspect.
  Vec2 restAnchor{0, 1};
  Vec2 restOffset{0.25f, 0.28f};
  float radius = 0.14f;  // ring radius in screen heights: full deflection
  float deadZone = 0.12f;  // fraction of the radius, used within 0..0.95
  bool floating = true;  // true: the base appears under the thumb; false: it stays at the rest place
  float opacity = 1;     // 0..1: how strongly it is drawn (the player's HUD layout fades it)
  JoystickKeys keys = JoystickKeys::None;
  JoystickStick stick = JoystickStick::None;

  // Raised by every joystick of the process; handlers check the name.
  static inline Event<const JoystickMove&> moved;
  static inline Event<const JoystickMove&> moveEnded;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // This frame's axes; (0, 0) while released or inside the dead zone.
  Vec2 axes() const { return axes_; }
  bool held() const { return source_ != Source::None; }
  JoystickView view() const;

  // The joysticks that are active and enabled, in the order they were
  // enabled, as they are drawn.
  static std::vector<Joystick*> enabledJoysticks();
  static void enabledJoysticks(std::vector<Joystick*>& out);  // the same into `out`, reusing its storage

  // The dead zone and rescale, for one raw deflection (length clamped to 1).
  static Vec2 shape(Vec2 raw, float deadZone);

 private:
  enum class Source { None, Touch, Keys, Stick };

  void followTouch(const Input& in);
  void claimTouch(Input& in);
  Vec2 touchDeflection(const Input& in) const;
  Vec2 keyDeflection(const Input& in) const;
  Vec2 stickDeflection(const Input& in) const;
  Vec2 restCentre() const;
  float radiusPixels() const;
  bool inRegion(Vec2 screenPoint) const;
  void raise(Event<const JoystickMove&>& event);
  void release();

  static inline std::vector<Ref<Joystick>> enabled_;

  Source source_ = Source::None;
  int touchId_ = 0;
  Vec2 base_{0, 0};  // pixels, while a touch holds it
  Vec2 axes_{0, 0};
};

}  // namespace engine::input
