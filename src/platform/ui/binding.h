#pragma once
// What a widget calls when it is used: an operation by name on a component
// of a target object, with an optional argument set in the scene.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/type_info.h"
#include "platform/scene/value.h"

namespace engine {
class GameObject;
class LoadContext;
}

namespace engine::ui {

struct ClickBinding {
  ENGINE_RECORD(ClickBinding)
  Ref<GameObject> target;
  std::string component;  // class name, a base class name works too
  std::string operation;
  Value argument;         // none, or a number, string or boolean from the scene

  // When its file is read: the target must hold the component and the
  // component the operation, or the file is refused.
  static void checkLoaded(const ClickBinding& binding, LoadContext& ctx);
};

// Calls each binding in order. A binding with no argument of its own gets
// `widgetValue` (a slider's value, a dropdown's choice; none for a button).
// A binding whose target or operation is missing is skipped with one
// warning naming `widget`. While they run, clickedObject() is `sender`.
void runBindings(const std::vector<ClickBinding>& bindings, const std::string& widget, const Value& widgetValue = {},
                 GameObject* sender = nullptr);

// The object of the button whose bindings are running, so that one
// operation bound to many buttons can tell them apart by name; null
// outside a click (and for a call made by code).
GameObject* clickedObject();

}  // namespace engine::ui
