#pragma once
// The base of the widgets a pointer can use (buttons, sliders, dropdowns):
// whether it is interactable, its press feedback, and the pointer calls the
// canvas makes. A touch that begins on a selectable is the UI's: it never
// also reaches a joystick or the look control.

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

class Selectable : public Component {
  ENGINE_COMPONENT(Selectable, Component)
  bool interactable = true;
  // Tints multiplied into the widget's own image: while a touch holds it,
  // and while it is not interactable.
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }
  Color tint() const;  // white, pressedColor or disabledColor

  // --- called by the canvas; `rect` is where the widget sits now, in
  // screen pixels, and `at` the touch, in screen pixels too.
  void beginPress(Vec2 at, const Rect& rect);
  void movePress(Vec2 at, const Rect& rect) { pointerDrag(at, rect); }
  void endPress(Vec2 at, const Rect& rect);
  void cancelPress();

 protected:
  virtual void pointerDown(Vec2 at, const Rect& rect) {}
  virtual void pointerDrag(Vec2 at, const Rect& rect) {}
  virtual void pointerUp(Vec2 at, const Rect& rect) {}

 private:
  bool pressed_ = false;
};

// Colours multiply channel by channel.
Color operator*(const Color& a, const Color& b);

}  // namespace engine::ui
