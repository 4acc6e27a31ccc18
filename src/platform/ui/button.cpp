#include "platform/ui/button.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<Value> {
  static void read(Value& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int>();
    else if (j.is_number()) out = j.get<float>();
    else if (j.is_string()) out = j.get<std::string>();
    else ctx.fail(std::string("expected a number, string, boolean or null, got ") + jsonTypeName(j));
  }
};

namespace ui {

ENGINE_REFLECT_RECORD(ClickBinding) {
  r.field("target", &ClickBinding::target);
  r.field("component", &ClickBinding::component);
  r.field("operation", &ClickBinding::operation);
  r.field("argument", &ClickBinding::argument);
}

ENGINE_REFLECT(Button) {
  r.field("interactable", &Button::interactable);
  r.field("onClick", &Button::onClick);
}

namespace {
void runBinding(const ClickBinding& binding, const std::string& button) {
  GameObject* target = binding.target.get();
  Component* component = target ? target->getComponent(binding.component) : nullptr;
  const Operation* op = component ? component->type().findOperation(binding.operation) : nullptr;
  if (!op) {
    log::warningOnce("button:" + button + ":" + binding.operation, "button \"", button, "\": no ", binding.component,
                     ".", binding.operation, " to call");
    return;
  }
  op->call(*component, binding.argument);
}
}  // namespace

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // A copy: a binding may load a scene or change this button's bindings.
  const auto bindings = onClick;
  for (const ClickBinding& binding : bindings) runBinding(binding, gameObject().name());
  return true;
}

}  // namespace ui
}  // namespace engine
