#pragma once
// The immediate-mode GUI pass: during OnGUI, components draw textures and
// quads; the pass keeps them as a list of commands for the frame, which
// the renderer draws (and tests read). GUI coordinates are pixels from the
// top-left corner of the screen.
//
// No set-up is needed: the first GUI call in a world makes the world's GUI
// pass, which from then on starts a Repaint pass, emptying the list, in the
// BeforeGui phase of every frame (so a frame where nothing draws shows
// nothing). Draw from OnGUI: a draw earlier in the frame is dropped when
// the frame's pass starts. A draw in a frame (Clock::frameCount) whose pass
// has not begun, as in the frame of the first use, starts that frame's
// Repaint pass itself. Draws during a non-Repaint event are ignored, as
// that pass only handles input. Once warmed up the list reuses its
// storage: a steady frame allocates nothing.

#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine::GUI {

// How much of a texture shows: Horizontal fills from the left edge
// (fillOrigin 1: from the right), Vertical from the bottom (1: from the
// top), Radial360 sweeps around the centre starting at the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where text sits in its rectangle, row by row (the ui toolkit's TextAlign
// has the same order).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Members without a default value say "{}" so that designated initializers
// may leave them out without a missing-initializer warning.
struct DrawCommand {
  enum class Kind { Texture, Quad, Text } kind = Kind::Texture;
  float x = 0, y = 0, width = 0, height = 0;  // GUI pixels
  std::string texture{};                     // Texture: asset path; otherwise empty
  Color color{1, 1, 1, 1};                   // Texture: tint; Quad: fill; Text: colour
  // Texture: the part that shows.
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Text: UTF-8 as it comes; font is an asset path, empty for the default
  // face of the current language; size in GUI pixels.
  std::string text{};
  std::string font{};
  float fontSize = 0;
  TextAnchor anchor = TextAnchor::UpperLeft;
};

struct Fill {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1;
  int origin = 0;
  bool clockwise = true;
};

struct TextStyle {
  std::string_view font{};  // empty: the current language's default face
  float size = 24;        // GUI pixels
  TextAnchor anchor = TextAnchor::UpperLeft;
  Color color{1, 1, 1, 1};
};

enum class EventType { Repaint, Layout, MouseDown, MouseUp, KeyDown, KeyUp };

struct Event {
  EventType type = EventType::Repaint;
  Vec2 mousePosition{0, 0};  // GUI pixels
};

void drawTexture(float x, float y, float width, float height, std::string_view texture, Color tint = {});
void drawQuad(float x, float y, float width, float height, Color color);
// Part of a texture, as `fill` says (the amount is clamped to 0..1).
void drawTexture(float x, float y, float width, float height, std::string_view texture, Color tint, const Fill& fill);
void drawText(float x, float y, float width, float height, std::string_view text, const TextStyle& style);
// The event of the running GUI pass (Repaint outside any world).
const Event& currentEvent();

// Engine internal: the commands of this frame's pass, in the order drawn
// (valid until the next GUI call), and the start of a pass.
std::span<const DrawCommand> commands();
void beginPass(const Event& event);

}  // namespace engine::GUI
