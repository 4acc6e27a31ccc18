#pragma once
// The OpenGL renderer: draws the current world into the current GL context
// (the window's). One frame, in this order:
//   0. per camera with a render texture, by depth: the same as 1, into it
//   1. per camera, by depth: its viewport, clear, the sky, opaque meshes
//      (batched: one instanced draw per shader, texture and mesh), then
//      see-through and additive meshes and particles (one instanced draw
//      per emitter material), then line renderers
//   2. the GUI pass's list, in the order drawn, over the whole screen
//   3. the overlay text (the F3 figures), on top
// Shaders are written once for OpenGL 3.3 core and GLES 3 / WebGL 2.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/gui/gui.h"
#include "platform/render/image_file.h"

namespace engine {

class World;

class GlRenderer {
 public:
  // Needs a current GL context. Null, with an error line, when the shaders
  // cannot be built.
  static std::unique_ptr<GlRenderer> create(const std::filesystem::path& assetsDir, bool gles);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the world's frame (after World::step) at the engine::Screen size.
  void render(World& world);
  // Lines drawn over everything in the next frames, on the left edge a
  // third of the way down, where a HUD keeps clear; empty for none.
  void setOverlayText(const std::string& text);
  // The overlay's dark box as the last frame placed it, in GUI pixels.
  const GUI::DrawCommand& overlayBox() const;
  // Waits until the frame is drawn (GL queues its work): for timing.
  void finish() const;
  // The frame just drawn, rows from the top (call before swapping buffers).
  render::Image readFrame() const;

  // Counts of the last frame, for tests and the overlay.
  struct Stats {
    int drawCalls = 0;
    int meshInstances = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  Stats stats_;
};

}  // namespace engine
