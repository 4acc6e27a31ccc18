/*
 * Switches menu screens on and off and remembers the way back. setScreen, called directly or
 * through ActionHandler::ref_UIScreens while this is enabled, lists the screen being left.
 * BackPressed returns to the newest entry and takes it off the list, without listing the screen it
 * leaves.
 */
#include "menus/screens/ui_screens.h"

#include <algorithm>

#include "core/action_handler.h"
#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(UIScreens) {
  r.field("ref_screens", &UIScreens::ref_screens);
  r.op("setScreen", &UIScreens::setScreen);
  r.op("BackPressed", &UIScreens::BackPressed);
}

void UIScreens::Start() {
  screenList.clear();
  Game_Controller::Instance().ref_UIScreens = this;
}

void UIScreens::OnEnable() {
  ActionHandler::ref_UIScreens.add(this, [this](int index) { setScreen(index); });
}

void UIScreens::OnDisable() { ActionHandler::ref_UIScreens.remove(this); }

void UIScreens::setScreen(int screenIndex) {
  prev_Screen = current_Screen;
  current_Screen = screenIndex;
  // The old screen is hidden before the new one is shown, so setting the current screen again
  // leaves it visible.
  showScreen(prev_Screen, false);
  showScreen(current_Screen, true);
  // Going from 0 to 3 and then 4 builds [0] and then [0, 3]. A screen already listed keeps its
  // older place, which holds each to one entry.
  if (listed(prev_Screen)) return;
  if (screenIndex != prev_Screen) screenList.push_back(prev_Screen);
}

void UIScreens::BackPressed() {
  // The top bar offers Back only away from the main menu, whose every exit
  // lists screen 0; a scene button pressing it with nothing listed stays put.
  if (screenList.empty()) return engine::log::warning("UIScreens: Back with nothing to go back to");
  prev_Screen = current_Screen;
  showScreen(current_Screen, false);
  current_Screen = screenList.back();
  showScreen(current_Screen, true);
  // With no screen listed twice, the first match is the last entry: Back from 4 turns [0, 3] into
  // [0].
  screenList.erase(std::find(screenList.begin(), screenList.end(), current_Screen));
}

void UIScreens::showScreen(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(ref_screens.size()) || !ref_screens[static_cast<std::size_t>(index)])
    return engine::log::warning("UIScreens: no screen ", index);
  ref_screens[static_cast<std::size_t>(index)]->setActive(on);
}

bool UIScreens::listed(int screen) const {
  return std::find(screenList.begin(), screenList.end(), screen) != screenList.end();
}
