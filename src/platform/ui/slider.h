#pragma once
// A slider: a value between minValue and maxValue, set by dragging across
// it (left is minValue) or by code.

#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class Image;

class Slider : public Selectable {
  ENGINE_COMPONENT(Slider, Selectable)
  float minValue = 0;
  float maxValue = 1;  // below minValue it is taken as minValue
  bool wholeNumbers = false;
  Ref<Image> fillImage;            // its fill amount shows the value (0..1 of the range)
  Ref<RectTransform> handleRect;   // its anchors follow the value across
  // Run when the value changes; a binding without an argument of its own
  // gets the new value (a float).
  std::vector<ClickBinding> onValueChanged;

  float value() const;  // always inside the range
  // Clamped to the range (rounded with wholeNumbers); runs onValueChanged
  // when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;  // 0..1

  void OnEnable() override;

 protected:
  void pointerDown(Vec2 at, const Rect& rect) override { dragTo(at, rect); }
  void pointerDrag(Vec2 at, const Rect& rect) override { dragTo(at, rect); }

 private:
  float fit(float v) const;
  float top() const { return std::max(minValue, maxValue); }  // a reversed range is empty above minValue
  void dragTo(Vec2 at, const Rect& rect);
  void showValue();

  float value_ = 0;  // scene field "value"
};

}  // namespace engine::ui
