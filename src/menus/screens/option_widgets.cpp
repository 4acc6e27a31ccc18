/*
 * Binds a toggle and a slider to stored options through a key name set in the scene. Both look the
 * name up in the key catalogue on each use, so a widget holds no copy of the value: enabling reads
 * it, and Toggle or Store writes it. A failed lookup ends in a warning instead of a write.
 */
#include "menus/screens/option_widgets.h"

#include <variant>

#include "platform/log/log.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

ENGINE_REFLECT(Option_Toggle) {
  r.field("key", &Option_Toggle::key);
  r.field("OnSprite", &Option_Toggle::OnSprite);
  r.field("OffSprite", &Option_Toggle::OffSprite);
  r.op("Toggle", &Option_Toggle::Toggle);
}

ENGINE_REFLECT(Option_Slider) {
  r.field("key", &Option_Slider::key);
  r.op("Store", &Option_Slider::Store);
}

namespace {
// Type and name must both match: a number key's name asked for as a flag gives nullopt, just like
// an unknown name.
template <class Key> std::optional<Key> storedKey(std::string_view name) {
  for (const keys::AnyKey& known : keys::catalogue())
    if (const Key* k = std::get_if<Key>(&known); k && k->name == name) return *k;
  return std::nullopt;
}

void warnUnknown(const engine::GameObject& o, std::string_view kind, const std::string& name) {
  // The tag holds the key name but not the object, so widgets sharing a wrong name share one tag.
  engine::log::warningOnce("option-key:" + name, "the option on \"", o.name(), "\" names \"", name, "\", which is no stored ",
                           kind, " key: it stores nothing");
}
}  // namespace

std::optional<keys::IntKey> Option_Toggle::flagKey(std::string_view name) { return storedKey<keys::IntKey>(name); }
std::optional<keys::FloatKey> Option_Slider::numberKey(std::string_view name) { return storedKey<keys::FloatKey>(name); }

void Option_Toggle::OnEnable() {
  if (const auto k = flagKey(key)) show(keys::read(*k) != 0);
  else warnUnknown(gameObject(), "flag", key);
}

void Option_Toggle::Toggle() {
  const auto k = flagKey(key);
  if (!k) return warnUnknown(gameObject(), "flag", key);
  // Any stored value but 0 counts as on, so a stored 5 flips to 0, and the next press writes 1.
  const bool on = keys::read(*k) == 0;
  keys::write(*k, on ? 1 : 0);
  show(on);
}

void Option_Toggle::show(bool on) {
  if (auto* image = gameObject().getComponent<engine::ui::Image>()) image->sprite = on ? OnSprite : OffSprite;
}

void Option_Slider::OnEnable() {
  auto* slider = gameObject().getComponent<engine::ui::Slider>();
  // Set without notifying, so that showing the stored number does not count as a change by the
  // player.
  if (const auto k = numberKey(key); k && slider) slider->setValueWithoutNotify(keys::read(*k));
  else if (!k) warnUnknown(gameObject(), "number", key);
}

void Option_Slider::Store() {
  auto* slider = gameObject().getComponent<engine::ui::Slider>();
  const auto k = numberKey(key);
  if (!k) return warnUnknown(gameObject(), "number", key);
  if (slider) keys::write(*k, slider->value());
}
