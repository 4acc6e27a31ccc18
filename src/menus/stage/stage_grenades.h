#pragma once
// StageGrenades: the grenade button of a region battle's HUD. It shows once
// the stage store's grenades are bought ("unlockedGrenade" above 0) and
// hides otherwise; each press throws a live grenade from `thrower` (the
// camera) along its view, tipped up by `lift`, at most every
// `throwInterval` seconds of game time.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

class StageGrenades : public engine::Component {
  ENGINE_COMPONENT(StageGrenades, engine::Component)
  engine::TemplateRef grenade;
  engine::Ref<engine::GameObject> thrower;
  float throwInterval = 2;  // seconds
  float lift = 0.35f;       // the upward part of the throw's direction, against 1 forward
  float speed = 14;         // of the throw, units per second
  float reach = 0.6f;       // scene units ahead of the thrower where the grenade leaves the hand

  void Start() override;
  void throwGrenade();

  int thrown() const { return thrown_; }

 private:
  double nextThrowAt_ = 0;  // game time
  int thrown_ = 0;
};
