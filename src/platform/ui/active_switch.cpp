/*
 * Registers showing and hiding as named operations; both go through SetActive, which switches the
 * object holding this component.
 */
#include "platform/ui/active_switch.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace engine::ui {

ENGINE_REFLECT(ActiveSwitch) {
  r.op("Show", &ActiveSwitch::Show);
  r.op("Hide", &ActiveSwitch::Hide);
  r.op("SetActive", &ActiveSwitch::SetActive);
}

void ActiveSwitch::SetActive(bool active) { gameObject().setActive(active); }

}  // namespace engine::ui
