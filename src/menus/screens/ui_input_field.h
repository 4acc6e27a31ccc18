#pragma once
// UI_Input_Field: shows the player name typed into its text field.

#include <string>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class UI_Input_Field : public engine::Component {
  ENGINE_COMPONENT(UI_Input_Field, engine::Component)

  engine::Ref<engine::ui::Text> Player_Name;

  void Change_Player_Name(std::string name);
};
