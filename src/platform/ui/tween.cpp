/*
 * Keeps a linear progress between 0 and 1 and writes the eased value into the widget. Starting in
 * either direction puts the progress at that direction's starting end and shows it at once; after
 * that Update moves it frame by frame, and both paths end in apply, which picks the component to
 * write. The curve bends only the written value, so arrival is judged on the unbent progress.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/enum_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine {

template <> struct FieldCodec<ui::TweenProperty> : NamedEnumCodec<ui::TweenProperty, 3> {
  static constexpr std::array<std::string_view, 3> kNames{"Alpha", "Position", "Scale"};
};
template <> struct FieldCodec<ui::TweenCurve> : NamedEnumCodec<ui::TweenCurve, 4> {
  static constexpr std::array<std::string_view, 4> kNames{"Linear", "EaseIn", "EaseOut", "EaseInOut"};
};
template <> struct FieldCodec<ui::TweenLoop> : NamedEnumCodec<ui::TweenLoop, 2> {
  static constexpr std::array<std::string_view, 2> kNames{"Once", "PingPong"};
};

namespace ui {

ENGINE_REFLECT(Tween) {
  r.field("property", &Tween::property);
  r.field("from", &Tween::from);
  r.field("to", &Tween::to);
  r.field("duration", &Tween::duration);
  r.field("startDelay", &Tween::startDelay);
  r.field("curve", &Tween::curve);
  r.field("loop", &Tween::loop);
  r.field("ignoreTimeScale", &Tween::ignoreTimeScale);
  r.field("playOnEnable", &Tween::playOnEnable);
  r.op("PlayForward", &Tween::PlayForward);
  r.op("PlayReverse", &Tween::PlayReverse);
}

// At t = 0.25 EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut 0.15625. All four curves meet at 0
// and 1, so the ends are exact.
float Tween::ease(TweenCurve curve, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (curve) {
    case TweenCurve::EaseIn: return t * t;
    case TweenCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case TweenCurve::EaseInOut: return t * t * (3 - 2 * t);
    case TweenCurve::Linear: break;
  }
  return t;
}

void Tween::OnEnable() {
  if (playOnEnable) PlayForward();
}

void Tween::PlayForward() { play(true); }
void Tween::PlayReverse() { play(false); }

void Tween::play(bool forward) {
  forward_ = forward;
  progress_ = forward ? 0.0f : 1.0f;
  waited_ = 0;
  playing_ = true;
  // Written before any delay runs, so the widget already shows its starting value while it waits.
  apply();
}

void Tween::Update() {
  if (!playing_) return;
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  // The frame that completes the delay does not move the tween, and its surplus time is dropped:
  // with a delay of 0.1 and frames of 0.06, movement starts in the third frame.
  if (waited_ < startDelay) {
    waited_ += dt;
    return;
  }
  // The floor of one millisecond keeps a duration of 0 from dividing by zero.
  const float step = dt / std::max(duration, 1e-3f);
  progress_ = std::clamp(progress_ + (forward_ ? step : -step), 0.0f, 1.0f);
  const bool arrived = forward_ ? progress_ >= 1 : progress_ <= 0;
  // The clamp above lands exactly on 0 or 1, so arrival is met. Ping-pong turns round without
  // waiting for the delay again, since waited_ is not reset.
  if (arrived && loop == TweenLoop::PingPong) forward_ = !forward_;
  else if (arrived) playing_ = false;
  apply();
}

void Tween::apply() {
  const Vec2 value = from + (to - from) * ease(curve, progress_);
  if (property == TweenProperty::Alpha) {
    if (auto* image = gameObject().getComponent<Image>()) image->setAlpha(value.x);
    else if (auto* text = gameObject().getComponent<Text>()) text->color.a = value.x;
    return;
  }
  auto* rect = gameObject().getComponent<RectTransform>();
  if (!rect) return;
  if (property == TweenProperty::Position) {
    rect->anchoredPosition = value;
    return;
  }
  // The base size is taken once and kept for later plays. Reading it anew would compound the
  // factor: 100 wide at 1.2 gives 120, and a second play would start from 120.
  if (!baseKnown_) baseSize_ = rect->sizeDelta, baseKnown_ = true;
  rect->sizeDelta = baseSize_ * value;
}

}  // namespace ui
}  // namespace engine
