#include "menus/screens/controls_screen.h"

#include "audio/channel_volumes.h"
#include "core/keys.h"
#include "core/language_codes.h"
#include "menus/screens/ui_theme.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"

ENGINE_REFLECT(Controls_Screen) {
  r.field("hudLayoutEditor", &Controls_Screen::hudLayoutEditor);
  r.op("Open_Hud_Layout", &Controls_Screen::Open_Hud_Layout);
  r.op("Apply_Volumes", &Controls_Screen::Apply_Volumes);
}

// The stage flow can start without the screen-stack menus ever setting
// the language, so the screen takes the stored one itself.
void Controls_Screen::OnEnable() {
  engine::Localization::setLanguage(languageCode(keys::read(keys::Language)));
  UI_Theme::ref_updateAllText();
}

// The back key leaves the screen as its Back button does, and is taken so
// that the menu under it, updated after it, does not act on it as well;
// the editor over the screen has the key to itself.
void Controls_Screen::Update() {
  if (!engine::Device::backPressed() || (hudLayoutEditor && hudLayoutEditor->activeInHierarchy())) return;
  engine::Device::setBackPressed(false);
  gameObject().setActive(false);
}

void Controls_Screen::Open_Hud_Layout() {
  if (!hudLayoutEditor) {
    engine::log::warningOnce("controls-no-hud-editor", "the controls screen on \"", gameObject().name(),
                             "\" has no HUD layout editor to open");
    return;
  }
  hudLayoutEditor->setActive(true);
}

void Controls_Screen::Apply_Volumes() { applyChannelVolumes(); }
