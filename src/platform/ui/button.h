#pragma once
// A button: when clicked (a touch released over it, its keyboard shortcut
// or gamepad button, or code as the autoplay bot does), calls its
// bindings in order.

#include <optional>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable {
  ENGINE_COMPONENT(Button, Selectable)
  std::vector<ClickBinding> onClick;
  // Keys and pads click it too while it is on an active canvas; the scene
  // names them as the input layer does ("Space", "G"; "South", "Start").
  std::optional<input::Key> shortcut;
  std::optional<input::Button> gamepadButton;

  // Runs the bindings when the button is interactable and active; false
  // otherwise.
  bool click();

 protected:
  void pointerUp(Vec2 at, const Rect& rect) override;
};

}  // namespace engine::ui
