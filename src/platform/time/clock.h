#pragma once
// The world's clock. Game time is scaled by timeScale; real time is not.
// All values are seconds. Pausing is timeScale = 0: game time stops, and with
// it every scaled wait, scheduled call and delayed destruction.

#include <cstdint>

namespace engine {

class Clock {
 public:
  // Starts a frame that lasted `realSeconds` of real time.
  void beginFrame(double realSeconds);

  float deltaTime() const { return deltaTime_; }            // scaled, this frame
  float unscaledDeltaTime() const { return unscaledDelta_; }  // real, this frame
  double time() const { return time_; }                     // game clock
  double realtimeSinceStartup() const { return realtime_; }
  std::int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);  // negative values are taken as 0

  float fixedDeltaTime() const { return fixedDeltaTime_; }  // physics step, 0.02 by default
  void setFixedDeltaTime(float seconds);

  // Longest frame game time will take in one step (a stall does not
  // teleport the world), 1/3 s by default.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

  // Fixed steps due this frame; consumes them from the accumulator.
  int takeFixedSteps();

  // The real seconds this frame was started with, as given (before the
  // float of unscaledDeltaTime).
  double frameSeconds() const { return frameSeconds_; }

  // Everything the clock holds, so a recorded stretch of play can start
  // again from the very moment it started at.
  struct State {
    float deltaTime = 0, unscaledDelta = 0;
    double time = 0, realtime = 0, frameSeconds = 0;
    std::int64_t frameCount = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    double fixedAccumulator = 0;
  };
  State state() const;
  void restore(const State& state);

 private:
  float deltaTime_ = 0;
  float unscaledDelta_ = 0;
  double time_ = 0;
  double realtime_ = 0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double fixedAccumulator_ = 0;
  double frameSeconds_ = 0;
};

}  // namespace engine
