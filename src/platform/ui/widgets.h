#pragma once
// The retained UI's basic widgets. (Layout, canvases and input come with
// the full toolkit; these hold what the game sets and the renderer draws.)

#include <string>

#include "platform/core/math.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"

namespace engine::ui {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
  ENGINE_COMPONENT(Text, Component)
  std::string text;   // UTF-8, shown as it comes
  FontAsset font;
  int fontSize = 24;  // pixels at the reference resolution
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::UpperLeft;
};

class Image : public Component {
  ENGINE_COMPONENT(Image, Component)
  SpriteAsset sprite;
  Color color{1, 1, 1, 1};

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);  // clamped to 0..1
  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  // Fades the alpha to `target` over `seconds` of game time, or of real
  // time with `ignoreTimeScale`.
  void crossFadeAlpha(float target, float seconds, bool ignoreTimeScale);
  void Update() override;

  float fillAmount_ = 1;  // scene field "fillAmount"

 private:
  float fadeFrom_ = 1, fadeTo_ = 1, fadeSeconds_ = 0, fadeElapsed_ = 0;
  bool fading_ = false, fadeUnscaled_ = false;
};

}  // namespace engine::ui
