/*
 * Forwards static calls to static events, skipping the raise when an event has no listeners; the
 * calls need no instance, and Awake() only claims the single one.
 */
#include "core/action_handler.h"

#include "core/single_instance.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(ActionHandler) {}

void ActionHandler::Awake() { claimSingleInstance(instance, *this); }

void ActionHandler::setUIScreen(int screenIndex) {
  if (!ref_UIScreens.empty()) ref_UIScreens.raise(screenIndex);
}

void ActionHandler::Update_UI() {
  if (!ref_UpdateUI.empty()) ref_UpdateUI.raise();
}

ENGINE_REFLECT(EventManager) {}

void EventManager::UIStatus(int s) {
  if (!updateUI.empty()) updateUI.raise(s);
}
