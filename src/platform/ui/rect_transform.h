#pragma once
// Where a widget sits: a rectangle placed inside its parent's rectangle.
//
// Units: canvas units, which are pixels at the canvas's reference
// resolution (the canvas scales them to screen pixels). Coordinates grow
// right and DOWN from the top-left corner, as GUI pixels do, so anchor
// (0, 0) is the parent's top-left corner and (1, 1) its bottom-right.
//
// Two ways to say the size, as in the scene:
//   - position + size: `anchoredPosition` is the offset of the pivot from
//     the anchors' reference point, `sizeDelta` what the rectangle adds to
//     the span between the anchors (its whole size when both anchors meet);
//   - offsets: `offsetMin` moves the top-left corner from the anchorMin
//     point, `offsetMax` the bottom-right corner from the anchorMax point
//     (stretch with a 10-unit margin: anchors 0,0 and 1,1, offsets 10,10
//     and -10,-10). Writing either offset in the scene selects this way.
// An object under a canvas without a RectTransform fills its parent.

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Rect scaled(float factor) const { return {x * factor, y * factor, width * factor, height * factor}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A scene offset, remembering whether the scene wrote it.
struct RectOffset {
  Vec2 value{0, 0};
  bool set = false;
};

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform, Component)
  Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent, from its top-left corner
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of this rectangle
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  RectOffset offsetMin, offsetMax;

  // This rectangle inside `parent` (both in canvas units).
  Rect place(const Rect& parent) const;
  // Anchors on both corners: the rectangle stretches with its parent.
  void stretch(Vec2 minOffset = {0, 0}, Vec2 maxOffset = {0, 0});
};

}  // namespace engine::ui
