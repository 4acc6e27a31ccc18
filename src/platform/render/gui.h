#pragma once
// The immediate-mode GUI pass: during OnGUI, components draw textures and
// quads; the pass keeps them as a list of commands for the frame, which
// the renderer draws (and tests read). GUI coordinates are pixels from the
// top-left corner of the screen.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace engine::GUI {

struct DrawCommand {
  enum class Kind { Texture, Quad } kind = Kind::Texture;
  float x = 0, y = 0, width = 0, height = 0;  // GUI pixels
  std::string texture;                       // Texture
  Color color{1, 1, 1, 1};                   // tint
};

enum class EventType { Repaint, Layout, MouseDown, MouseUp, KeyDown, KeyUp };

struct Event {
  EventType type = EventType::Repaint;
  Vec2 mousePosition{0, 0};  // GUI pixels
};

void drawTexture(float x, float y, float width, float height, const std::string& texture, Color tint = {});
void drawQuad(float x, float y, float width, float height, Color color);
// The event of the running GUI pass.
const Event& currentEvent();

// Engine internal: the commands of the last GUI pass, and the pass itself.
const std::vector<DrawCommand>& commands();
void beginPass(const Event& event);

}  // namespace engine::GUI
