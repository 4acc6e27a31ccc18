#pragma once
// A button: when clicked (by a pointer, or by code as the autoplay bot and
// the keyboard do), calls its bindings in order: an operation by name on a
// component of a target object, with an optional argument.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/value.h"

namespace engine::ui {

struct ClickBinding {
  ENGINE_RECORD(ClickBinding)
  Ref<GameObject> target;
  std::string component;  // class name, a base class name works too
  std::string operation;
  Value argument;         // none, or a number, string or boolean from the scene
};

class Button : public Component {
  ENGINE_COMPONENT(Button, Component)
  bool interactable = true;
  std::vector<ClickBinding> onClick;

  // Runs the bindings when the button is interactable and active; false
  // otherwise. A binding whose target or operation is missing is skipped
  // with a warning once.
  bool click();
};

}  // namespace engine::ui
