#pragma once
// The screen-stack main menu's way over to the stage menu ("Menu"): the
// screen-stack menu music stops (the stage menu plays its own), then the
// scene loads.

#include <string>

#include "platform/scene/component.h"

class StageMenuLink : public engine::Component {
  ENGINE_COMPONENT(StageMenuLink, engine::Component)
  std::string sceneName = "Menu";

  void Open();
};
