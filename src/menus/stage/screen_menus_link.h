#pragma once
// The stage menu's way over to the screen-stack menus ("Main_MenuS"): the
// stage flow's persistent sound object is left behind (as the results
// screen's main-menu button does), so only one menu music plays.

#include <string>

#include "platform/scene/component.h"

class ScreenMenusLink : public engine::Component {
  ENGINE_COMPONENT(ScreenMenusLink, engine::Component)
  std::string sceneName = "Main_MenuS";

  void Open();
};
