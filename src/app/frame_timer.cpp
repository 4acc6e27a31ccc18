/*
 * Sums the wall time spent in physics, in world steps and in rendering, and turns the sums into
 * one overlay text about twice a second. The caller must go through stepBegins, stepEnds and
 * renderEnds in that order in each frame, since each measures from the time point the one before
 * it left. The physics hooks add their share during the step.
 */
#include "app/frame_timer.h"

#include <cstdio>

namespace app {
namespace {
constexpr double kWindowSeconds = 0.5;  // averaging window
double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

FrameTimer::FrameTimer(engine::World& world) : world_(world), windowStart_(Clock::now()) {
  using engine::FrameHook, engine::HookPlace;
  open_ = world.addHook(FrameHook::PhysicsStep, [this] { physicsStart_ = Clock::now(); }, HookPlace::Before);
  close_ = world.addHook(FrameHook::PhysicsStep, [this] { physics_ += seconds(Clock::now() - physicsStart_); },
                         HookPlace::After);
}

FrameTimer::~FrameTimer() {
  world_.removeHook(open_);
  world_.removeHook(close_);
}

void FrameTimer::stepBegins() { stepStart_ = Clock::now(); }

void FrameTimer::stepEnds() {
  stepEnd_ = Clock::now();
  logic_ += seconds(stepEnd_ - stepStart_);
}

void FrameTimer::renderEnds() {
  const Clock::time_point now = Clock::now();
  render_ += seconds(now - stepEnd_);
  ++frames_;
  if (seconds(now - windowStart_) >= kWindowSeconds) {
    publish();
    windowStart_ = now;
  }
}

void FrameTimer::publish() {
  const double elapsed = seconds(Clock::now() - windowStart_);
  // With 30 frames and 0.15 s of rendering summed, the factor is 33.33 and the overlay shows 5.00
  // ms.
  const double perFrame = 1000.0 / frames_;  // ms per frame, from seconds summed
  const double fps = frames_ / elapsed;
  char line[160];
  // Physics is taken off because it ran inside the measured step.
  std::snprintf(line, sizeof line, "%.1f fps  %.2f ms/frame\nlogic %.2f  physics %.2f  render %.2f ms", fps,
                1000.0 * elapsed / frames_, (logic_ - physics_) * perFrame, physics_ * perFrame, render_ * perFrame);
  text_ = line;
  physics_ = logic_ = render_ = 0;
  frames_ = 0;
}

}  // namespace app
