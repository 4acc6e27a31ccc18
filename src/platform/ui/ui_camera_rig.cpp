/*
 * Writes the negated rig position to the view once a frame, so a rig at (800, 0) puts the view at
 * (-800, 0).
 */
#include "platform/ui/ui_camera_rig.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace engine::ui {

ENGINE_REFLECT(UICameraRig) { r.field("view", &UICameraRig::view); }

void UICameraRig::LateUpdate() {
  const auto* camera = gameObject().getComponent<RectTransform>();
  if (camera && view) view->anchoredPosition = -camera->anchoredPosition;
}

}  // namespace engine::ui
