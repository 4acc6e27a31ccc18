/*
 * Connects the settings dialog's buttons and slider to the state kept in Constants. The slider is
 * refreshed at each showing, the two pictures at Start and after each press. Presses run as a
 * routine that clicks and waits before acting. Without Constants the controls change nothing, but
 * OK still closes the dialog.
 */
#include "menus/screens/setting_screen.h"

#include "core/click_routine.h"
#include "core/constants.h"
#include "platform/scene/game_object.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"
#include "platform/ui/widgets.h"
#include "services/ads_manager.h"

ENGINE_REFLECT(Setting_Screen) {
  r.field("Sound_btn", &Setting_Screen::Sound_btn);
  r.field("Music_btn", &Setting_Screen::Music_btn);
  r.field("OnSprite", &Setting_Screen::OnSprite);
  r.field("OffSprite", &Setting_Screen::OffSprite);
  r.field("sensitivity_Slider", &Setting_Screen::sensitivity_Slider);
  r.field("enable", &Setting_Screen::enable);
  r.op("ButtonClicked", &Setting_Screen::ButtonClicked);
  r.op("Set_Sensitivity", &Setting_Screen::Set_Sensitivity);
  r.op("ChangeSprite", &Setting_Screen::ChangeSprite);
}

namespace {
Constants* constants() { return Constants::_instance.get(); }
}  // namespace

void Setting_Screen::OnEnable() {
  // Set without notifying, so that loading the value is not taken for a drag.
  if (sensitivity_Slider && constants()) sensitivity_Slider->setValueWithoutNotify(constants()->_Get_Sensitivity_Bar());
}

void Setting_Screen::Start() { ChangeSprite(); }

void Setting_Screen::Set_Sensitivity() {
  if (sensitivity_Slider && constants()) constants()->_Set_Sensitivity_Bar(sensitivity_Slider->value());
}

// Reads both states back from Constants, so the pictures follow what is stored, not what was
// pressed.
void Setting_Screen::ChangeSprite() {
  if (Constants* c = constants()) {
    showState(Music_btn, c->_Get_Music_Status());
    showState(Sound_btn, c->_Get_Sound_Status());
  }
}

void Setting_Screen::showState(const engine::Ref<engine::GameObject>& button, bool on) {
  if (auto* image = button ? button->getComponent<engine::ui::Image>() : nullptr) image->sprite = on ? OnSprite : OffSprite;
}

void Setting_Screen::ButtonClicked(std::string name) { startRoutine("butttonClick", butttonClick(std::move(name))); }

engine::Routine Setting_Screen::butttonClick(std::string name) {
  // Constants is fetched after this wait, so the pointer is not held across it.
  co_await clickThenWait();
  Constants* c = constants();
  if (name == "OK") {
    if (AdsManager* a = AdsManager::Instance.get()) a->Hide_Admob_Banner_Panel();
    gameObject().setActive(false);
  } else if (name == "Sound" && c) {
    // Stored 0 means on: pressing while on stores 1 (off), and back.
    c->_Set_Sound_Status(c->_Get_Sound_Status() ? 1 : 0);
    ChangeSprite();
  } else if (name == "Music" && c) {
    // Music is stored inverted in the same way: on gives 1, off gives 0.
    c->_Set_Music_Status(c->_Get_Music_Status() ? 1 : 0);
    ChangeSprite();
  }
}
