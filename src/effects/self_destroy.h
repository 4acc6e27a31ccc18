#pragma once
// Effect objects that tidy themselves away: timed removals (all in game
// time, so a paused game keeps them) and the impact mark that leaves its
// parent to stay where it landed.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

// Removes its object `_destroyDelay` s after each time it is enabled.
class TimedDestroy : public engine::Component {
  ENGINE_COMPONENT(TimedDestroy, engine::Component)
  float _destroyDelay = 5;  // seconds of game time

  void OnEnable() override;

 private:
  engine::Routine destroyAfterDelay();
};

// Removes its object `destroyAfter` s after it is first active.
class DestoryThisGO : public engine::Component {
  ENGINE_COMPONENT(DestoryThisGO, engine::Component)
  float destroyAfter = 5;  // seconds of game time

  void Start() override;
};

// A bullet impact mark: gone 30 s after it is first active.
class ImpactDestroyer : public engine::Component {
  ENGINE_COMPONENT(ImpactDestroyer, engine::Component)
  static constexpr float kLifetime = 30;  // seconds of game time

  void Start() override;
};

// A muzzle flash: gone 0.02 s after it is first active.
class MuzzleDestroyerScript : public engine::Component {
  ENGINE_COMPONENT(MuzzleDestroyerScript, engine::Component)
  static constexpr float kLifetime = 0.02f;  // seconds of game time

  void Start() override;
};

// Makes its object a root object when first active, keeping its place in
// the world (a mark outlives the effect that left it).
class Unparent_ME : public engine::Component {
  ENGINE_COMPONENT(Unparent_ME, engine::Component)

  void Start() override;
};
