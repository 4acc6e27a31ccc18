#pragma once
// The frame loop with a window: events in, one world step, the frame drawn
// and shown, screenshots saved, the F3 overlay. While the window is
// minimised or without focus the world holds still and audio is paused;
// both resume where they were. Screenshot runs never hold: their window
// records what a seed gives.

#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/frame_timer.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene/world.h"
#include "platform/window/window.h"

namespace app {

// The fixed step of headless and screenshot runs, and the pace without vsync.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

class WindowLoop {
 public:
  // Gives each frame's real seconds, having fed that frame's input: a
  // replay. The window's own input then reaches nothing, and losing focus
  // changes nothing, as in a screenshot run.
  using FrameFeed = std::function<double()>;

  // The window and its renderer for `world`; null with an error line when
  // either cannot be made.
  static std::unique_ptr<WindowLoop> open(const Options& options, engine::World& world, FrameFeed feed = {});
  ~WindowLoop();

  // Runs frames until `runIsOver` says so, the window is closed or the last
  // screenshot is saved. Returns the exit status: 1 when a screenshot could
  // not be written or the run ended before its time.
  int run(const std::function<bool()>& runIsOver);

 private:
  WindowLoop(const Options& options, engine::World& world, FrameFeed feed);
  void frame(double seconds);
  void holdInBackground();
  void takeDueScreenshots();
  void reportMissedScreenshots();
  void toggleOverlay();
  double nextFrameSeconds();
  void paceTo(double seconds);

  const Options& options_;
  engine::World& world_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  FrameFeed feed_;
  FrameTimer timer_;
  std::vector<Options::Screenshot> shots_;  // by time
  std::size_t nextShot_ = 0;
  bool shotFailed_ = false;
  bool overlay_ = false;
  bool heldInBackground_ = false;
  std::chrono::steady_clock::time_point last_, previous_;  // the last two frames' starts
};

}  // namespace app
