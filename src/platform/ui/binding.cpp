/*
 * Reads click bindings from scene data, checks them once their targets are resolved, and runs them
 * when a widget fires. A binding finds its component and operation by name at every run, so a
 * target that has gone since loading gives a warning and the remaining bindings still run. The
 * object that set off the current run is kept in a file-wide pointer, which operations can read
 * through clickedObject().
 */
#include "platform/ui/binding.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<Value> {
  // Goes through the codec of T, so a number in an argument is read just like an int or float
  // field.
  template <class T> static T readAs(const nlohmann::json& j, LoadContext& ctx) {
    T v{};
    FieldCodec<T>::read(v, j, ctx);
    return v;
  }
  static void read(Value& out, const nlohmann::json& j, LoadContext& ctx) {
    // Integers are tested before numbers in general, because is_number() is true for them too: 3
    // is read as int, 3.0 as float.
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = readAs<int>(j, ctx);
    else if (j.is_number()) out = readAs<float>(j, ctx);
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

// The deferred check keeps a reference, so `binding` must stay at the same address until it has
// run.
void ClickBinding::checkLoaded(const ClickBinding& binding, LoadContext& ctx) {
  // After the file is read, when the target path has been resolved.
  ctx.defer([&binding](LoadContext& c) {
    const GameObject* target = binding.target.get();
    if (!target) {
      auto guard = c.at("target");
      c.fail("a click binding needs a target object");
    }
    const Component* component = target->getComponent(binding.component);
    if (!component) {
      auto guard = c.at("component");
      c.fail("object \"" + target->name() + "\" has no component \"" + binding.component + "\"");
    }
    if (!component->type().findOperation(binding.operation)) {
      auto guard = c.at("operation");
      c.fail(binding.component + " has no operation \"" + binding.operation + "\"");
    }
  });
}

namespace {
void runBinding(const ClickBinding& binding, const std::string& widget, const Value& widgetValue) {
  // Each step yields null if the one before did, so the single test of `op` covers a missing
  // target, component or operation.
  GameObject* target = binding.target.get();
  Component* component = target ? target->getComponent(binding.component) : nullptr;
  const Operation* op = component ? component->type().findOperation(binding.operation) : nullptr;
  if (!op) {
    log::warningOnce("button:" + widget + ":" + binding.operation, "button \"", widget, "\": no ", binding.component,
                     ".", binding.operation, " to call");
    return;
  }
  // A binding's own argument wins over the widget's value: with argument 5 the operation gets 5
  // whatever the widget holds, with null it gets the widget's value.
  const bool own = !std::holds_alternative<std::monostate>(binding.argument);
  op->call(*component, own ? binding.argument : widgetValue);
}
}  // namespace

namespace {
GameObject* sender_ = nullptr;
}  // namespace

GameObject* clickedObject() { return sender_; }

void runBindings(const std::vector<ClickBinding>& bindings, const std::string& widget, const Value& widgetValue,
                 GameObject* sender) {
  // A copy: a binding may load a scene or change the widget's bindings.
  const auto copy = bindings;
  // Restored after, as a binding may click another button.
  GameObject* const outer = sender_;
  sender_ = sender;
  for (const ClickBinding& binding : copy) runBinding(binding, widget, widgetValue);
  // If a binding of A clicks B, clickedObject() gives A, then B, then A again for the rest of A's
  // bindings, and null after the outermost run.
  sender_ = outer;
}

}  // namespace ui
}  // namespace engine
