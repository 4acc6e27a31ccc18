#include "platform/ui/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<ui::TextAlign> {
  static constexpr std::array<std::string_view, 9> kNames{"UpperLeft",   "UpperCenter",  "UpperRight",
                                                          "MiddleLeft",  "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",   "LowerCenter",  "LowerRight"};

  static void read(ui::TextAlign& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) return readIndex(out, j.get<long long>(), ctx);
    if (!j.is_string()) ctx.fail(std::string("expected an alignment name such as \"MiddleCenter\", got ") + jsonTypeName(j));
    const auto name = j.get<std::string>();
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) ctx.fail("unknown alignment \"" + name + "\" (expected UpperLeft .. LowerRight)");
    out = static_cast<ui::TextAlign>(found - kNames.begin());
  }

  static void readIndex(ui::TextAlign& out, long long index, LoadContext& ctx) {
    if (index < 0 || index >= static_cast<long long>(kNames.size())) ctx.fail("alignment number must be 0..8");
    out = static_cast<ui::TextAlign>(index);
  }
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
  r.field("fillAmount", &Image::fillAmount_);
}

float Image::clampUnit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

double Image::fadeClock() const { return fadeUnscaled_ ? Time::realtimeSinceStartup() : Time::time(); }

void Image::crossFadeAlpha(float target, float seconds, bool ignoreTimeScale) {
  target = clampUnit(target);
  if (!(seconds > 0)) {
    fading_ = false;
    color.a = target;
    return;
  }
  fadeFrom_ = color.a;
  fadeTo_ = target;
  fadeSeconds_ = seconds;
  fadeUnscaled_ = ignoreTimeScale;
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
  color.a = fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<float>(progress);
}

}  // namespace engine::ui
