#pragma once
// A UI camera rig: panels laid out side by side under `view`, and a camera
// that slides over them. The rig's own RectTransform anchoredPosition is
// where the camera looks (canvas units, right and down); each frame, after
// the tweens have moved it, the view is shifted the other way so that
// the panel at that position fills the screen. A position tween on the rig
// slides the camera.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

class UICameraRig : public Component {
  ENGINE_COMPONENT(UICameraRig, Component)
  Ref<RectTransform> view;  // holds the panels; its anchoredPosition is set here

  void LateUpdate() override;
};

}  // namespace engine::ui
