#pragma once
// Two static event relays of the menus: show a screen by index, and refresh
// the displayed values. One instance for the whole run.

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

class ActionHandler : public engine::Component {
  ENGINE_COMPONENT(ActionHandler, engine::Component)

  static inline engine::Ref<ActionHandler> instance;
  static inline engine::Event<int> ref_UIScreens;  // show the screen of this index
  static inline engine::Event<> ref_UpdateUI;      // refresh displayed values

  void Awake() override;

  static void setUIScreen(int screenIndex);
  static void Update_UI();
};

// A relay with one int argument that nothing raises today.
class EventManager : public engine::Component {
  ENGINE_COMPONENT(EventManager, engine::Component)

  static inline engine::Event<int> updateUI;

  static void UIStatus(int s);
};
