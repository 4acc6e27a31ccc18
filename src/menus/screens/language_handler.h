#pragma once
// Language_Handler: the language dropdown of the settings. A choice is
// stored as "Language" (the dropdown's index), sent to the texts as its
// language code, and every localized label and button refreshes at once.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/dropdown.h"

class Language_Handler : public engine::Component {
  ENGINE_COMPONENT(Language_Handler, engine::Component)

  engine::Ref<engine::ui::Dropdown> dropdown;  // option index = language index
  int lang_Index = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void Change_Lang(int btn_index);
  void onValueChanged();
  int get_Language() const;
  void set_Language(int value);
};
