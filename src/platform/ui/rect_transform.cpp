/*
 * Turns anchors, pivot and offsets into a rectangle inside the parent's. place uses the offsets
 * when either is marked as set, and position and size otherwise. The mark comes from the codec
 * when the scene gives an offset, or from stretch.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<ui::RectOffset> {
  static void read(ui::RectOffset& out, const nlohmann::json& j, LoadContext& ctx) {
    FieldCodec<Vec2>::read(out.value, j, ctx);
    // Set even for an offset of 0, 0, which still selects the offset way.
    out.set = true;
  }
};

}  // namespace engine

namespace engine::ui {

ENGINE_REFLECT(RectTransform) {
  r.field("anchorMin", &RectTransform::anchorMin);
  r.field("anchorMax", &RectTransform::anchorMax);
  r.field("pivot", &RectTransform::pivot);
  r.field("anchoredPosition", &RectTransform::anchoredPosition);
  r.field("sizeDelta", &RectTransform::sizeDelta);
  r.field("offsetMin", &RectTransform::offsetMin);
  r.field("offsetMax", &RectTransform::offsetMax);
}

Rect RectTransform::place(const Rect& parent) const {
  const Vec2 origin = parent.min(), span{parent.width, parent.height};
  const Vec2 low = origin + anchorMin * span, high = origin + anchorMax * span;
  // One offset is enough; the other then counts as its stored value, and pivot, anchoredPosition
  // and sizeDelta are ignored.
  if (offsetMin.set || offsetMax.set) {
    const Vec2 topLeft = low + offsetMin.value, bottomRight = high + offsetMax.value;
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  }
  const Vec2 size = high - low + sizeDelta;
  const Vec2 pivotPoint = low + (high - low) * pivot + anchoredPosition;
  // In a 200x100 parent at 0,0 with centred anchors, size 60x20, pivot 0,0.5 and position 10,0,
  // the pivot point is 110,50 and the corner 110,40.
  const Vec2 topLeft = pivotPoint - pivot * size;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::stretch(Vec2 minOffset, Vec2 maxOffset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  offsetMin = {minOffset, true};
  offsetMax = {maxOffset, true};
}

}  // namespace engine::ui
