/*
 * Keeps a slider's value fitted to its limits and shows it on the fill image and the handle. A
 * drag becomes a value in dragTo and goes through setValue, which runs the bindings only on a
 * change. value() fits the stored number again on each read, so limits changed later still apply.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/widgets.h"

namespace engine::ui {

ENGINE_REFLECT(Slider) {
  r.field("minValue", &Slider::minValue);
  r.field("maxValue", &Slider::maxValue);
  r.field("wholeNumbers", &Slider::wholeNumbers);
  r.field("value", &Slider::value_);
  r.field("fillImage", &Slider::fillImage);
  r.field("handleRect", &Slider::handleRect);
  r.field("onValueChanged", &Slider::onValueChanged);
}

float Slider::fit(float v) const {
  // A NaN would pass through std::clamp unchanged.
  if (std::isnan(v)) v = minValue;
  v = std::clamp(v, minValue, top());
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return fit(value_); }

float Slider::normalizedValue() const {
  const float span = top() - minValue;
  return span > 0 ? (value() - minValue) / span : 0.0f;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = fit(v);
  showValue();
}

void Slider::setValue(float v) {
  const float before = value();
  setValueWithoutNotify(v);
  // Compares fitted values: with wholeNumbers, a drag from 2.1 to 2.4 stays at 2 and runs nothing.
  if (value() != before) runBindings(onValueChanged, gameObject().name(), value());
}

void Slider::OnEnable() { showValue(); }

void Slider::dragTo(Vec2 at, const Rect& rect) {
  if (rect.width <= 0) return;
  // For a slider 200 pixels wide at x 100, a touch at 150 gives 0.25, which is 2 on a range of 0
  // to 8.
  const float across = std::clamp((at.x - rect.x) / rect.width, 0.0f, 1.0f);
  setValue(minValue + across * (top() - minValue));
}

void Slider::showValue() {
  const float shown = normalizedValue();
  if (fillImage) fillImage->setFillAmount(shown);
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = shown;
}

}  // namespace engine::ui
