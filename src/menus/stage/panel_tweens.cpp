/*
 * Looks up scene objects at the moment of use and acts on them only if they are there, so menu
 * code can call these helpers without null checks. Both play directions go through the same tween
 * lookup, and the click sound and the clicked button's number follow the same pattern of giving up
 * quietly.
 */
#include "menus/stage/panel_tweens.h"

#include <charconv>
#include <optional>

#include "audio/stage_sound_controller.h"
#include "platform/scene/game_object.h"
#include "platform/ui/binding.h"

namespace stage {

engine::ui::Tween* tweenOf(const engine::Ref<engine::GameObject>& panel, engine::ui::TweenProperty property) {
  if (!panel) return nullptr;
  for (engine::ui::Tween* tween : panel->getComponents<engine::ui::Tween>())
    if (tween->property == property) return tween;
  return nullptr;
}

void forward(const engine::Ref<engine::GameObject>& panel, engine::ui::TweenProperty property) {
  if (engine::ui::Tween* tween = tweenOf(panel, property)) tween->PlayForward();
}

void reverse(const engine::Ref<engine::GameObject>& panel, engine::ui::TweenProperty property) {
  if (engine::ui::Tween* tween = tweenOf(panel, property)) tween->PlayReverse();
}

void clickSound() {
  if (engine::GameObject* sound = engine::GameObject::find("SoundController"))
    if (auto* controller = sound->getComponent<SoundController>()) controller->playButtonsSound();
}

std::optional<int> clickedNumber() {
  const engine::GameObject* button = engine::ui::clickedObject();
  if (!button) return std::nullopt;
  const std::string& name = button->name();
  int value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The whole name must be used up: "3" gives 3, while "3a", an empty name and a number too large
  // for int give nothing. "-3" does parse, so callers check the range.
  if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
  return value;
}

}  // namespace stage
