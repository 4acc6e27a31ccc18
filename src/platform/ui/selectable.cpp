/*
 * Holds the pressed state behind a widget's tint and passes pointer calls on to the virtual hooks
 * that widgets override.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/reflect.h"

namespace engine::ui {

ENGINE_REFLECT(Selectable) {
  r.field("interactable", &Selectable::interactable);
  r.field("pressedColor", &Selectable::pressedColor);
  r.field("disabledColor", &Selectable::disabledColor);
}

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Selectable::tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : Color{};
}

void Selectable::beginPress(Vec2 at, const Rect& rect) {
  pressed_ = true;
  pointerDown(at, rect);
}

void Selectable::endPress(Vec2 at, const Rect& rect) {
  // Cleared before the hook, so code run by pointerUp finds the widget released.
  pressed_ = false;
  pointerUp(at, rect);
}

// Calls no hook, so an abandoned press triggers nothing.
void Selectable::cancelPress() { pressed_ = false; }

}  // namespace engine::ui
