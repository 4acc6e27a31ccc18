#pragma once
// A scroll view and its spring.
//
// ScrollView: a drag that begins on it (not on a widget above it) moves
// its content's anchoredPosition along the allowed axes, in canvas units.
// A drag stops the content's spring, so the thumb wins over the easing.
//
// ScrollSpring: on the content; while enabled it eases the content's
// anchoredPosition toward `target` (exponentially, `strength` per real
// second, so it moves while the game is paused too) and disables itself
// once it is there. Enable it after setting a new target.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class ScrollSpring : public Component {
  ENGINE_COMPONENT(ScrollSpring, Component)
  Vec2 target{0, 0};     // canvas units, the content's anchoredPosition to reach
  float strength = 8;    // per second: 8 covers about 99.97 % of the way in 1 s
  float closeEnough = 0.5f;  // canvas units at which it snaps and stops

  void Update() override;
  // Disabled and no closer: true once the content sits on the target.
  bool arrived() const;
};

class ScrollView : public Selectable {
  ENGINE_COMPONENT(ScrollView, Selectable)
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;

  // The content's spring, or null when it has none.
  ScrollSpring* spring() const;

 protected:
  void pointerDown(Vec2 at, const Rect& rect) override;
  void pointerDrag(Vec2 at, const Rect& rect) override;

 private:
  Vec2 lastPointer_{0, 0};  // screen pixels
};

}  // namespace engine::ui
