#pragma once
// The red splash over the screen when the player is hit (none with reduced
// motion), and the short-lived bullet object.

#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"

class DamageSplash : public engine::Component {
  ENGINE_COMPONENT(DamageSplash, engine::Component)
  std::vector<engine::Ref<engine::GameObject>> rf_imgs;  // objects carrying the splash images
  void OnEnable() override;
  void DisableMe();
};

class Bullet : public engine::Component {
  ENGINE_COMPONENT(Bullet, engine::Component)
  float startTime = 0;  // real time since start-up when it became active
  void Start() override;
  void Update() override;
};
