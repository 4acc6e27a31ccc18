/*
 * Works out the scale between canvas units and screen pixels, and adds the canvas to the UiSystem
 * or removes it as it is enabled and disabled. scaleFor holds the whole calculation; scale applies
 * it to the current screen, and rootRect divides the screen size by the result. Unusable scene
 * settings are warned about once and give a scale of 1.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/device/screen.h"
#include "platform/scene/enum_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/ui_system.h"

namespace engine {

template <> struct FieldCodec<ui::ScaleMode> : NamedEnumCodec<ui::ScaleMode, 2> {
  static constexpr std::array<std::string_view, 2> kNames{"ConstantPixelSize", "ScaleWithScreenSize"};
};

}  // namespace engine

namespace engine::ui {

ENGINE_REFLECT(Canvas) {
  r.field("uiScaleMode", &Canvas::uiScaleMode);
  r.field("referenceResolution", &Canvas::referenceResolution);
  r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  r.field("scaleFactor", &Canvas::scaleFactor);
  r.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) {
    if (scaleFactor > 0 && std::isfinite(scaleFactor)) return scaleFactor;
    log::warningOnce("canvas-scale:" + name(), "Canvas \"", name(), "\": scaleFactor ", scaleFactor,
                     " is not above 0; using 1");
    return 1;
  }
  // Negated so that a NaN on either axis fails the test too; past this point both divisors are
  // above 0.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) {
    log::warningOnce("canvas-reference:" + name(), "Canvas \"", name(),
                     "\": referenceResolution must be above 0 both ways; using the screen size");
    return 1;
  }
  // std::clamp would let a NaN through, so it is replaced first, by 1 (follow the height).
  const float match = std::isnan(matchWidthOrHeight) ? 1.0f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // A blend on a log scale; as powers, so that 0 and 1 give each ratio exactly.
  const float byWidth = static_cast<float>(screenWidth) / referenceResolution.x;
  const float byHeight = static_cast<float>(screenHeight) / referenceResolution.y;
  // A 2560x1080 screen with a 1280x720 reference has ratios 2 and 1.5: match 0 gives 2, match 1
  // gives 1.5, and 0.5 gives the square root of 3, about 1.73.
  return std::pow(byWidth, 1 - match) * std::pow(byHeight, match);
}

float Canvas::scale() const { return scaleFor(Screen::width(), Screen::height()); }

Rect Canvas::rootRect() const {
  const float s = scale();
  return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRoot() const {
  // Starts at the parent, so this canvas does not count itself.
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::current()) ui->addCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = world().findService<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace engine::ui
