#pragma once
// A canvas: the root of a tree of widgets drawn over the 3D view.
//
// Layout: the canvas covers the screen. Its widgets are placed in canvas
// units (see rect_transform.h), which the canvas turns into screen pixels
// by one scale factor:
//   - ScaleWithScreenSize (the default): the factor makes the reference
//     resolution fit the screen, matching its width (matchWidthOrHeight 0),
//     its height (1) or a blend of the two taken on a log scale, so one
//     layout holds from 4:3 to 21:9 and at any pixel density;
//   - ConstantPixelSize: `scaleFactor` screen pixels per unit.
//
// Drawing: each frame, every active canvas emits its widgets into the GUI
// pass, back to front in hierarchy order (a parent before its children,
// children in order), canvases by `sortingOrder` (ties: the order they
// were enabled in). This runs in the BeforeGui phase, so what components
// draw in OnGUI (the crosshair) lands on top, and the ad overlay on top of
// that.
//
// Pointer input: see ui_system.h.

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas, Component)
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};  // canvas units, both above 0
  float matchWidthOrHeight = 1;          // 0..1: 0 follows the width, 1 the height
  float scaleFactor = 1;                 // ConstantPixelSize: screen pixels per unit, above 0
  int sortingOrder = 0;                  // higher draws later (on top)

  // Screen pixels per canvas unit on a screen of that size.
  float scaleFor(int screenWidth, int screenHeight) const;
  float scale() const;  // on the current screen
  // The whole screen, in canvas units.
  Rect rootRect() const;
  // True when no canvas sits above this one (a nested canvas is drawn as
  // part of its parent's tree).
  bool isRoot() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
