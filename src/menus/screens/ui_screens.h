#pragma once
// UIScreens: the menu scene's screen switcher. One screen shows at a time;
// the return list holds the screens Back walks to, oldest first, each at
// most once, so it behaves as a stack.

#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"

class UIScreens : public engine::Component {
  ENGINE_COMPONENT(UIScreens, engine::Component)

  std::vector<engine::Ref<engine::GameObject>> ref_screens;  // by screen index
  int prev_Screen = 0;
  int current_Screen = 0;
  std::vector<int> screenList;  // the return list

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void setScreen(int screenIndex);
  void BackPressed();

 private:
  void showScreen(int index, bool on);
  bool listed(int screen) const;
};
