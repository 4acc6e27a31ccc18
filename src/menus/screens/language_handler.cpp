#include "menus/screens/language_handler.h"

#include "core/game_controller.h"
#include "core/keys.h"
#include "core/language_codes.h"
#include "menus/screens/ui_theme.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"

ENGINE_REFLECT(Language_Handler) {
  r.field("dropdown", &Language_Handler::dropdown);
  r.op("Change_Lang", &Language_Handler::Change_Lang);
  r.op("onValueChanged", &Language_Handler::onValueChanged);
}

// The stored index is applied as it is, not the dropdown's clamped copy of
// it, so an index outside the table reads as English and stays stored.
void Language_Handler::Awake() {
  if (dropdown) dropdown->setValueWithoutNotify(get_Language());
  Change_Lang(get_Language());
}

void Language_Handler::OnEnable() {
  lang_Index = get_Language();
  if (dropdown) dropdown->setValueWithoutNotify(lang_Index);
  Change_Lang(lang_Index);
}

void Language_Handler::Start() {
  Game_Controller::Instance().ref_Language_Handler = this;
  Change_Lang(lang_Index);
}

void Language_Handler::onValueChanged() {
  if (dropdown) Change_Lang(dropdown->value());
}

void Language_Handler::Change_Lang(int btn_index) {
  engine::Localization::setLanguage(languageCode(btn_index));
  UI_Theme::ref_updateAllText();
  set_Language(btn_index);
}

int Language_Handler::get_Language() const { return keys::read(keys::Language); }

void Language_Handler::set_Language(int value) { keys::write(keys::Language, value); }
