#pragma once
// The retained UI's basic widgets: what the game sets and the canvas
// draws (see canvas.h for layout, drawing and pointer input).

#include <string>

#include "platform/core/math.h"
#include "platform/gui/gui.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"

namespace engine::ui {

// Scene files write it by name ("MiddleCenter") or by number (0..8, in this order).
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
  SpriteAsset sprite;        // empty: a plain rectangle of `color`
  Color color{1, 1, 1, 1};  // color.a is the alpha that crossFadeAlpha drives
  // How the fill amount cuts the sprite (GUI::FillMethod; the scene writes
  // "Horizontal", "Vertical" or "Radial360"), from which edge (0: left or
  // bottom, 1: right or top) and, radially, which way round.
  GUI::FillMethod fillMethod = GUI::FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Takes the touches that land on it (a dialog's panel), so nothing
  // under it sees them; off by default, so decorations let touches through.
  bool raycastTarget = false;

  // 0..1: how much of the sprite shows. Values outside are clamped, NaN is
  // 0, also for the scene field "fillAmount".
  float fillAmount() const { return clampUnit(fillAmount_); }
  void setFillAmount(float f) { fillAmount_ = clampUnit(f); }
  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  // Fades the alpha linearly from its value now to `target` (clamped to
  // 0..1) over `seconds` of game time, or of real time with
  // `ignoreTimeScale`. A new call replaces a running fade; 0 seconds (or
  // less) sets the alpha at once. While the object is inactive the fade's
  // clock keeps running.
  void crossFadeAlpha(float target, float seconds, bool ignoreTimeScale);
  bool isFading() const { return fading_; }
  void Update() override;

  static float clampUnit(float v);  // to 0..1, NaN to 0

 private:
  double fadeClock() const;  // now, on the clock of the running fade

  float fillAmount_ = 1;  // scene field "fillAmount", as written
  float fadeFrom_ = 1, fadeTo_ = 1, fadeSeconds_ = 0;
  double fadeStart_ = 0;  // on the fade's clock
  bool fading_ = false, fadeUnscaled_ = false;
};

}  // namespace engine::ui
