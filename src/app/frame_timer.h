#pragma once
// Where a window frame's time goes: logic (World::step without physics),
// physics (the FixedStep hooks), render (drawing and the buffer swap), as
// averages over half a second, and the overlay text F3 shows.

#include <chrono>
#include <string>

#include "platform/scene/world.h"

namespace app {

class FrameTimer {
 public:
  explicit FrameTimer(engine::World& world);
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  void stepBegins();
  void stepEnds();
  void renderEnds();  // after the swap

  // Changes every half second; empty before the first figures.
  const std::string& overlayText() const { return text_; }

 private:
  using Clock = std::chrono::steady_clock;
  void publish();

  engine::World& world_;
  engine::World::HookId open_ = 0, close_ = 0;
  Clock::time_point physicsStart_, stepStart_, stepEnd_, windowStart_;
  double physics_ = 0, logic_ = 0, render_ = 0;  // seconds summed over the window
  int frames_ = 0;
  std::string text_;
};

}  // namespace app
