/*
 * Both props turn their transform in Update, one by a fixed step and the other by a speed that
 * decays.
 */
#include "effects/rotating_props.h"

#include <algorithm>

#include "platform/scene/reflect.h"
#include "platform/scene/transform.h"

ENGINE_REFLECT(RotateThisGO) {}

ENGINE_REFLECT(RotateNali) {
  r.field("speed", &RotateNali::speed);
  r.field("reverse", &RotateNali::reverse);
}

void RotateThisGO::Update() { transform().rotate(engine::Vec3(0, 1, 0), kStep, engine::Space::World); }

void RotateNali::Start() { speed = 0; }

void RotateNali::Update() {
  const float turn = speed * engine::Time::deltaTime();
  transform().rotate(engine::Vec3(0, 1, 0), reverse ? -turn : turn, engine::Space::Self);
  // The loss is per frame: at 60 frames a second, a speed of 300 lasts 30 frames and turns about
  // 77 degrees.
  speed = std::max(speed - kSpeedLoss, 0.0f);
}
