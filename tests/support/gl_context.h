#pragma once
// One hidden GL window for the whole test binary (SDL's offscreen driver
// when there is no X display, so it runs on a machine with no screen), and
// a renderer for it. Tests that cannot get one skip, saying why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/gl_renderer.h"
#include "platform/render/screen.h"
#include "platform/window/window.h"

namespace test {

struct GlContext {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::GlRenderer> renderer;

  static GlContext& get() {
    static GlContext context = make();
    return context;
  }

  // A renderer of its own on the shared window, with empty caches (and so
  // the warnings they give once still to give), as at the start of a run;
  // null where `renderer` is.
  static std::unique_ptr<engine::GlRenderer> freshRenderer() {
    GlContext& c = get();
    return c.renderer ? engine::GlRenderer::create(GRIMFIELD_ASSETS_DIR, c.window->isGles()) : nullptr;
  }

 private:
  static GlContext make() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlContext c;
    c.window = engine::Window::open({engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight, false, false, "test"});
    if (c.window) c.renderer = engine::GlRenderer::create(GRIMFIELD_ASSETS_DIR, c.window->isGles());
    return c;
  }
};

// Skips the test when no GL context can be made here at all.
#define REQUIRE_GL()                                                                          \
  do {                                                                                        \
    if (!test::GlContext::get().renderer)                                                     \
      GTEST_SKIP() << "no OpenGL 3.3 or GLES 3 context here (no display and no offscreen "    \
                      "driver): install libgl1-mesa-dri, or run under xvfb-run";              \
  } while (0)

}  // namespace test
