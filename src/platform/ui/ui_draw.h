#pragma once
// How one laid-out object's widgets become GUI draw commands.

#include "platform/ui/ui_system.h"

namespace engine::ui {

class Image;
class Text;

// The object's images and texts, in the order of its components.
void drawObject(const Placed& placed);
// An image at `rect` (screen pixels), its colour multiplied by `tint`.
void drawImage(const Image& image, const Rect& rect, Color tint);
void drawText(const Text& text, const Rect& rect, float scale);

}  // namespace engine::ui
