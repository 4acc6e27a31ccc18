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

struct DrawCommand {
  enum class Kind { Texture, Quad } kind = Kind::Texture;
  float x = 0, y = 0, width = 0, height = 0;  // GUI pixels
  std::string texture;                       // Texture: asset path; Quad: empty
  Color color{1, 1, 1, 1};                   // Texture: tint; Quad: fill
};

enum class EventType { Repaint, Layout, MouseDown, MouseUp, KeyDown, KeyUp };

struct Event {
  EventType type = EventType::Repaint;
  Vec2 mousePosition{0, 0};  // GUI pixels
};

void drawTexture(float x, float y, float width, float height, std::string_view texture, Color tint = {});
void drawQuad(float x, float y, float width, float height, Color color);
// The event of the running GUI pass (Repaint outside any world).
const Event& currentEvent();

// Engine internal: the commands of this frame's pass, in the order drawn
// (valid until the next GUI call), and the start of a pass.
std::span<const DrawCommand> commands();
void beginPass(const Event& event);

}  // namespace engine::GUI
