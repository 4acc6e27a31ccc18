#pragma once
// A tween: moves one property of its widget from `from` to `to` over
// `duration` seconds after `startDelay`, along a curve, played forward or
// in reverse, once or back and forth. The scene sets it up; code or a
// button starts it (PlayForward, PlayReverse), or it plays when enabled.
//
//   Alpha:    the alpha of the widget's Image (or Text), from.x to to.x
//   Position: the RectTransform's anchoredPosition, canvas units
//   Scale:    the RectTransform's size as a factor of the size it had
//             when the tween first played (x and y apart)

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine::ui {

enum class TweenProperty { Alpha, Position, Scale };
enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut };
enum class TweenLoop { Once, PingPong };

class Tween : public Component {
  ENGINE_COMPONENT(Tween, Component)
  TweenProperty property = TweenProperty::Alpha;
  Vec2 from{0, 0};
  Vec2 to{1, 1};
  float duration = 1;    // seconds, above 0
  float startDelay = 0;  // seconds before it moves
  TweenCurve curve = TweenCurve::Linear;
  TweenLoop loop = TweenLoop::Once;
  bool ignoreTimeScale = false;  // real time: it plays while the game is paused
  bool playOnEnable = true;

  void PlayForward();
  void PlayReverse();
  bool isPlaying() const { return playing_; }
  // 0..1 along the way from `from` to `to` (before the curve).
  float progress() const { return progress_; }

  void OnEnable() override;
  void Update() override;

  static float ease(TweenCurve curve, float t);  // t in 0..1

 private:
  void play(bool forward);
  void apply();

  bool playing_ = false, forward_ = true;
  float progress_ = 0, waited_ = 0;
  bool baseKnown_ = false;
  Vec2 baseSize_{0, 0};
};

}  // namespace engine::ui
