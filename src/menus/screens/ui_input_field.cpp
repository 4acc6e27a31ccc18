/*
 * Puts the name passed to Change_Player_Name into a label, and does nothing when no label is set.
 */
#include "menus/screens/ui_input_field.h"

#include "platform/scene/reflect.h"

ENGINE_REFLECT(UI_Input_Field) {
  r.field("Player_Name", &UI_Input_Field::Player_Name);
  r.op("Change_Player_Name", &UI_Input_Field::Change_Player_Name);
}

void UI_Input_Field::Change_Player_Name(std::string name) {
  if (Player_Name) Player_Name->text = std::move(name);
}
