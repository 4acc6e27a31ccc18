#pragma once
// The stage menus start the tweens that their scene sets up on a panel:
// the panel's first tween of a property, played forward or in reverse.
// A panel without that tween (or a missing panel) is left as it is.

#include <optional>

#include "platform/core/object.h"
#include "platform/ui/tween.h"

namespace engine {
class GameObject;
}

namespace stage {

engine::ui::Tween* tweenOf(const engine::Ref<engine::GameObject>& panel, engine::ui::TweenProperty property);
void forward(const engine::Ref<engine::GameObject>& panel, engine::ui::TweenProperty property);
void reverse(const engine::Ref<engine::GameObject>& panel, engine::ui::TweenProperty property);

// The button click of the stage menus' sound controller (the object
// "SoundController"), found at every use; silent when it is missing.
void clickSound();

// The number in the name of the button reporting the click ("3"), or
// nothing when no button reports one or its name is not a whole number.
std::optional<int> clickedNumber();

}  // namespace stage
