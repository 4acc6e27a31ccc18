#include "platform/time/clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  frameSeconds_ = realSeconds;
  unscaledDelta_ = static_cast<float>(realSeconds);
  realtime_ += realSeconds;
  // Summed in double so that a fixed frame time adds up to whole seconds.
  const double scaled = std::min(realSeconds, static_cast<double>(maximumDeltaTime_)) * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  fixedAccumulator_ += scaled;
  ++frameCount_;
}

Clock::State Clock::state() const {
  return {deltaTime_,      unscaledDelta_,  time_,           realtime_, frameSeconds_, frameCount_,
          timeScale_,      fixedDeltaTime_, maximumDeltaTime_, fixedAccumulator_};
}

void Clock::restore(const State& s) {
  deltaTime_ = s.deltaTime;
  unscaledDelta_ = s.unscaledDelta;
  time_ = s.time;
  realtime_ = s.realtime;
  frameSeconds_ = s.frameSeconds;
  frameCount_ = s.frameCount;
  timeScale_ = s.timeScale;
  fixedDeltaTime_ = s.fixedDeltaTime;
  maximumDeltaTime_ = s.maximumDeltaTime;
  fixedAccumulator_ = s.fixedAccumulator;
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
