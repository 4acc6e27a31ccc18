/*
 * Moves a content's anchoredPosition in two ways: by the pointer's drag, or by a spring on the
 * content's object. Both write the same field, so a press disables the spring first. The spring
 * also disables itself on arrival.
 */
#include "platform/ui/scroll_view.h"

#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REFLECT(ScrollSpring) {
  r.field("target", &ScrollSpring::target);
  r.field("strength", &ScrollSpring::strength);
  r.field("closeEnough", &ScrollSpring::closeEnough);
}

ENGINE_REFLECT(ScrollView) {
  r.field("content", &ScrollView::content);
  r.field("horizontal", &ScrollView::horizontal);
  r.field("vertical", &ScrollView::vertical);
}

void ScrollSpring::Update() {
  auto* rect = gameObject().getComponent<RectTransform>();
  if (!rect) return setEnabled(false);
  const Vec2 gap = target - rect->anchoredPosition;
  // Each easing step covers only a share of the gap, so this snap is what ends the motion exactly
  // on the target.
  if (glm::length(gap) <= closeEnough) {
    rect->anchoredPosition = target;
    return setEnabled(false);
  }
  // Taken from elapsed time, so frame rate does not change the pace: at strength 8, one step of
  // 0.1 s covers about 55% of the gap, as do two of 0.05 s.
  const float share = 1 - std::exp(-strength * Time::unscaledDeltaTime());
  rect->anchoredPosition += gap * share;
}

bool ScrollSpring::arrived() const {
  const auto* rect = gameObject().getComponent<RectTransform>();
  return rect && glm::length(target - rect->anchoredPosition) <= closeEnough;
}

ScrollSpring* ScrollView::spring() const { return content ? content->gameObject().getComponent<ScrollSpring>() : nullptr; }

void ScrollView::pointerDown(Vec2 at, const Rect&) {
  lastPointer_ = at;
  if (ScrollSpring* s = spring()) s->setEnabled(false);
}

void ScrollView::pointerDrag(Vec2 at, const Rect&) {
  const Vec2 moved = at - lastPointer_;
  // Updated before the early returns, so that a skipped move is not added to the next one.
  lastPointer_ = at;
  if (!content) return;
  const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scale() : 1;
  if (scale <= 0) return;
  // Pixels to canvas units: 30 pixels at scale 1.5 move the content by 20.
  if (horizontal) content->anchoredPosition.x += moved.x / scale;
  if (vertical) content->anchoredPosition.y += moved.y / scale;
}

}  // namespace engine::ui
