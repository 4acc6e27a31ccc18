/*
 * Turns one placed object's enabled components into immediate GUI calls. Images are multiplied by
 * the tint of a Selectable on the same object, while texts keep their own colour. An image without
 * a sprite is cut to its fill here and drawn as a quad; one with a sprite, or with a radial fill,
 * passes the fill on to the GUI.
 */
#include "platform/ui/ui_draw.h"

#include "platform/gui/gui.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"

namespace engine::ui {
namespace {

// A plain rectangle shows its fill by being cut: from the left or right,
// or from the bottom or top.
Rect cutByFill(const Image& image, Rect r) {
  const float amount = image.fillAmount();
  if (image.fillMethod == GUI::FillMethod::Horizontal) {
    const float w = r.width * amount;
    // For x = 100, width 200 and amount 0.25 the strip is 50 wide: it starts at 100 from the left
    // edge, or at 250 from the right.
    return {image.fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  const float h = r.height * amount;
  // Screen y grows downwards, so a fill from the bottom has to start at the lower edge less its
  // height.
  return {r.x, image.fillOrigin == 1 ? r.y : r.y + r.height - h, r.width, h};
}

Color tintOf(const GameObject& object) {
  const auto* widget = object.getComponent<Selectable>();
  return widget ? widget->tint() : Color{};
}

}  // namespace

void drawImage(const Image& image, const Rect& rect, Color tint) {
  const Color color = image.color * tint;
  if (color.a <= 0) return;
  const bool plainCut = image.sprite.empty() && image.fillMethod != GUI::FillMethod::Radial360;
  if (plainCut) {
    const Rect r = image.fillAmount() < 1 ? cutByFill(image, rect) : rect;
    if (r.width > 0 && r.height > 0) GUI::drawQuad(r.x, r.y, r.width, r.height, color);
    return;
  }
  const GUI::Fill fill{image.fillMethod, image.fillAmount(), image.fillOrigin, image.fillClockwise};
  GUI::drawTexture(rect.x, rect.y, rect.width, rect.height, image.sprite.path, color, fill);
}

void drawText(const Text& text, const Rect& rect, float scale) {
  if (text.text.empty() || text.color.a <= 0) return;
  // The rect is already in screen pixels but the font size is not: 24 at scale 1.5 becomes 36. The
  // anchor cast relies on TextAlign and GUI::TextAnchor numbering their values alike.
  const GUI::TextStyle style{.font = text.font.path, .size = static_cast<float>(text.fontSize) * scale,
                             .anchor = static_cast<GUI::TextAnchor>(text.alignment), .color = text.color};
  GUI::drawText(rect.x, rect.y, rect.width, rect.height, text.text, style);
}

void drawObject(const Placed& placed) {
  for (const auto& component : placed.object->components()) {
    if (!component->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get()))
      drawImage(*image, placed.rect, tintOf(*placed.object));
    else if (const auto* text = dynamic_cast<const Text*>(component.get()))
      drawText(*text, placed.rect, placed.scale);
  }
}

}  // namespace engine::ui
