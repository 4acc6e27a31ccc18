// MenuController's settings panel (aiming sensitivity, mini-map) and its
// links to store pages (settings in assets/config/links.json).

#include "core/keys.h"
#include "core/links.h"
#include "menus/stage/menu_controller.h"
#include "menus/stage/panel_tweens.h"
#include "platform/scene/game_object.h"
#include "platform/ui/tween.h"

using engine::setActive;
using engine::ui::TweenProperty;
using stage::clickSound;
using stage::forward;
using stage::reverse;

namespace {
// Awake divides by a literal 10 to place the slider, so a change here has to be made there too.
constexpr float kSensitivityPerSliderUnit = 10;  // the slider shows a tenth of the stored 0..10
}

// One button both opens and closes the panel. The routines flip the flag themselves: opening does
// so after its wait, when the panel appears, closing before its wait.
void MenuController::settingMethod() {
  clickSound();
  if (moveSettingsPanelDown) startRoutine("settingsMoveForward", settingsMoveForward());
  else startRoutine("settingsMoveReverse", settingsMoveReverse());
}

// Like hideLogoAndPlay, except that the play button's fade starts only with the panel, so the four
// tweens are started separately.
engine::Routine MenuController::settingsMoveForward() {
  forward(logo, TweenProperty::Scale);
  forward(logo, TweenProperty::Position);
  forward(playButton, TweenProperty::Position);
  co_await engine::WaitForSeconds(0.5);
  setActive(settingsPanel, true);
  forward(settingsPanel, TweenProperty::Scale);
  forward(settingsPanel, TweenProperty::Alpha);
  moveSettingsPanelDown = false;
  forward(playButton, TweenProperty::Alpha);
}

engine::Routine MenuController::settingsMoveReverse() {
  reverse(settingsPanel, TweenProperty::Scale);
  reverse(settingsPanel, TweenProperty::Alpha);
  moveSettingsPanelDown = true;
  // The panel must stay active while its tweens run back; it is switched off, and the logo
  // returns, after 0.8 seconds.
  co_await engine::WaitForSeconds(0.8);
  setActive(settingsPanel, false);
  showLogoAndPlay();
}

// The inverse of the scaling in Awake: a slider at 0.2 stores 2.0.
void MenuController::rotationSenstivitySliderMethod() {
  if (rotationSenstivitySlider)
    keys::write(keys::RotationSenstibity, rotationSenstivitySlider->value() * kSensitivityPerSliderUnit);
}

// Any stored value other than 0 counts as on, and showMap writes it back as 1.
void MenuController::restoreMapSetting() { showMap(keys::read(keys::MapOn) != 0); }

void MenuController::mapSettingMethod() { showMap(!mapIsOn); }

// Sets the field, the four objects and the stored key together, so they agree after every call.
// map01On pairs with map02Off, and map01Off with map02On.
void MenuController::showMap(bool on) {
  mapIsOn = on;
  setActive(map01On, on);
  setActive(map02Off, on);
  setActive(map01Off, !on);
  setActive(map02On, !on);
  keys::write(keys::MapOn, on ? 1 : 0);
}

void MenuController::moreGamesMethod() {
  clickSound();
  links::open("developerPage");
}
// Unlike moreGamesMethod, this and the links below play no click.
void MenuController::moreGameMethod() { links::open("developerPageByName"); }
void MenuController::rateUsMethod() { links::open("gamePage"); }
void MenuController::otherGame1Method() { links::open("hotGame1"); }
void MenuController::otherGame2Method() { links::open("hotGame2"); }
