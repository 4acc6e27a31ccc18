#pragma once
// Rain: RainHandler picks a new strength every 5 to 8 s and drives its
// emitter with it.

#include "platform/core/object.h"
#include "platform/render/particles.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class RainHandler : public engine::Component {
  ENGINE_COMPONENT(RainHandler, engine::Component)
  engine::Ref<engine::ParticleSystem> ref_Rain_Particles;
  float partcls = 0;  // the strength last chosen: 500, 300, 1500 or 10

  void Start() override;

  // Draws one of the four strengths, with equal chances, and applies it.
  void selectRainType();
  engine::Routine StartRain();

 private:
  // Starts the routine under its name. The routine restarts itself through
  // this, not by calling itself, which clang takes for endless recursion.
  void beginRain();
  // The strength is the emitter's births per second: with drops that live
  // about a second, it is also about how many fall at once.
  void applyStrength();
};
