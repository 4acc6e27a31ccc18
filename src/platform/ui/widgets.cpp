/*
 * Registers the scene fields of texts and images and runs the image's alpha fade. A fade stores
 * its two ends, its start time and its length; Update works the alpha out from the clock rather
 * than adding steps, so uneven frames build up no error.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/enum_codec.h"
#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<ui::TextAlign> : NamedEnumCodec<ui::TextAlign, 9> {
  static constexpr std::array<std::string_view, 9> kNames{"UpperLeft",   "UpperCenter",  "UpperRight",
                                                          "MiddleLeft",  "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",   "LowerCenter",  "LowerRight"};
};

template <> struct FieldCodec<GUI::FillMethod> : NamedEnumCodec<GUI::FillMethod, 3> {
  static constexpr std::array<std::string_view, 3> kNames{"Horizontal", "Vertical", "Radial360"};
};

}  // namespace engine

namespace engine::ui {

ENGINE_REFLECT(Text) {
  r.field("text", &Text::text);
  r.field("font", &Text::font);
  r.field("fontSize", &Text::fontSize);
  r.field("color", &Text::color);
  r.field("alignment", &Text::alignment);
}

ENGINE_REFLECT(Image) {
  r.field("sprite", &Image::sprite);
  r.field("color", &Image::color);
  // Bound to the raw member, past setFillAmount; the clamp in fillAmount() is what keeps a scene
  // value in range.
  r.field("fillAmount", &Image::fillAmount_);
  r.field("fillMethod", &Image::fillMethod);
  r.field("fillOrigin", &Image::fillOrigin);
  r.field("fillClockwise", &Image::fillClockwise);
  r.field("raycastTarget", &Image::raycastTarget);
}

// NaN needs its own test, because std::clamp would hand it back unchanged.
float Image::clampUnit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

double Image::fadeClock() const { return fadeUnscaled_ ? Time::realtimeSinceStartup() : Time::time(); }

void Image::crossFadeAlpha(float target, float seconds, bool ignoreTimeScale) {
  target = clampUnit(target);
  // Written as a negation so that a NaN duration also sets the alpha at once.
  if (!(seconds > 0)) {
    fading_ = false;
    color.a = target;
    return;
  }
  fadeFrom_ = color.a;
  fadeTo_ = target;
  fadeSeconds_ = seconds;
  fadeUnscaled_ = ignoreTimeScale;
  // Must follow fadeUnscaled_, which selects the clock that fadeClock reads.
  fadeStart_ = fadeClock();
  fading_ = true;
}

void Image::Update() {
  if (!fading_) return;
  const double progress = (fadeClock() - fadeStart_) / fadeSeconds_;
  if (progress >= 1) {
    color.a = fadeTo_;
    fading_ = false;
    return;
  }
  // From 1 to 0.2 over 2 seconds, half a second in gives 1 - 0.8 * 0.25 = 0.8. An alpha set from
  // elsewhere during a fade is overwritten here.
  color.a = fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<float>(progress);
}

}  // namespace engine::ui
