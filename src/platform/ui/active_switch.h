#pragma once
// Lets a widget's bindings show or hide an object: put it on the object
// and bind its operations ("Show", "Hide", "SetActive" with true or false).

#include "platform/scene/component.h"

namespace engine::ui {

class ActiveSwitch : public Component {
  ENGINE_COMPONENT(ActiveSwitch, Component)

  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }
  void SetActive(bool active);
};

}  // namespace engine::ui
