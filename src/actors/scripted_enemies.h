#pragma once
// Enemies that follow a script rather than the battle: FakeFire plays one
// staged shot and run, Enemy wanders over a wide field.

#include <vector>

#include "actors/weapon_hooks.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

// 3 s after it first becomes active: `ref_anim` falls back and `ref_gun`
// fires once; 1.5 s later this object runs, aiming, to `dest`.
class FakeFire : public engine::Component {
  ENGINE_COMPONENT(FakeFire, engine::Component)
  engine::Ref<BasicInputExample> ref_gun;
  engine::Ref<engine::GameObject> dest;
  engine::Ref<engine::ClipPlayer> ref_anim;

  void Start() override;
  void Fake_Fire();
  void changePOS();
};

// Runs straight at a random point of the 400 x 400 field round the origin,
// drawing a new one every 100 to 499 frames.
class Enemy : public engine::Component {
  ENGINE_COMPONENT(Enemy, engine::Component)
  engine::Ref<engine::GameObject> Myself;  // carries the clip player with "Run"
  float Speed = 3;                         // units per second
  std::vector<engine::AudioClip> footstepSound;
  engine::Vec3 targetPosition{0};
  int timethink = 0;  // frames left before the next target

  void Start() override;
  void Update() override;

 private:
  void run();
  void thinkOfTarget();
};
