#include "platform/time/clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  unscaledDelta_ = static_cast<float>(realSeconds);
  realtime_ += realSeconds;
  deltaTime_ = std::min(static_cast<float>(realSeconds), maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  ++frameCount_;
}

void Clock::setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

void Clock::setFixedDeltaTime(float seconds) {
  if (seconds > 0) fixedDeltaTime_ = seconds;
}

int Clock::takeFixedSteps() {
  // Never more steps than fit the longest frame, so a slow frame cannot
  // start a spiral of ever more physics work.
  const int cap = std::max(1, static_cast<int>(maximumDeltaTime_ / fixedDeltaTime_ + 0.5f));
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && steps < cap) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  if (steps == cap) fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(fixedDeltaTime_));
  return steps;
}

}  // namespace engine
