/*
 * Keeps one named routine going without end: each pass picks a strength, applies it to the
 * emitter, waits, then starts the next pass under the same name. Start sets off the first pass.
 */
#include "effects/rain.h"

#include <array>

#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(RainHandler) {
  r.field("ref_Rain_Particles", &RainHandler::ref_Rain_Particles);
  r.field("partcls", &RainHandler::partcls);
}

namespace {

constexpr std::array<float, 4> kRainStrengths{500, 300, 1500, 10};

}  // namespace

void RainHandler::Start() { beginRain(); }

void RainHandler::beginRain() { startRoutine("StartRain", StartRain()); }

void RainHandler::selectRainType() {
  // Both ends can be drawn, so 0 to 3 covers the four entries; the bounds must follow the table's
  // size.
  partcls = kRainStrengths[static_cast<std::size_t>(engine::Random::rangeInclusive(0, 3))];
  applyStrength();
}

void RainHandler::applyStrength() {
  if (ref_Rain_Particles) ref_Rain_Particles->emissionRate = partcls;
}

engine::Routine RainHandler::StartRain() {
  selectRainType();
  co_await engine::WaitForSeconds(engine::Random::rangeInclusive(5, 8));
  // Stopping the running routine takes effect when it ends, just below.
  stopRoutine("StartRain");
  beginRain();
}
