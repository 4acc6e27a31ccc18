/*
 * Reads a button's scene fields and turns a press into calls on its bindings. The codecs at the
 * top let the scene give the key and the pad button by name, or as null for none. A release over
 * the widget goes from pointerUp to click, the same entry that code uses, and click hands the
 * bindings to runBindings.
 */
#include "platform/ui/button.h"

#include "platform/scene/enum_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<input::Key> : NamedEnumCodec<input::Key, static_cast<std::size_t>(input::Key::Count)> {
  // A key added to input::Key needs its name here too: the array grows with Count, and an entry
  // left out becomes an empty name.
  static constexpr std::array<std::string_view, static_cast<std::size_t>(input::Key::Count)> kNames{
      "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "G", "R", "Escape", "Return", "F3", "Backspace"};
};

template <>
struct FieldCodec<input::Button> : NamedEnumCodec<input::Button, static_cast<std::size_t>(input::Button::Count)> {
  static constexpr std::array<std::string_view, static_cast<std::size_t>(input::Button::Count)> kNames{
      "South", "East", "West", "North", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftTrigger", "RightTrigger"};
};

// Null or absent: no value.
template <class T> struct FieldCodec<std::optional<T>> {
  static void read(std::optional<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return out.reset();
    T value{};
    FieldCodec<T>::read(value, j, ctx);
    out = value;
  }
};

namespace ui {

ENGINE_REFLECT(Button) {
  r.field("onClick", &Button::onClick);
  r.field("shortcut", &Button::shortcut);
  r.field("gamepadButton", &Button::gamepadButton);
}

bool Button::click() {
  if (!isInteractable()) return false;
  runBindings(onClick, gameObject().name(), {}, &gameObject());
  return true;
}

void Button::pointerUp(Vec2 at, const Rect& rect) {
  // `rect` is tested at the release, so a press that slid off the button runs nothing.
  if (rect.contains(at)) click();
}

}  // namespace ui
}  // namespace engine
