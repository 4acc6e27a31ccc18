#pragma once
// A short mark round the crosshair at every hit of the player's shots on
// an enemy ("HitMarkers" 1). The weapons raise enemyHit; the mark shows
// for kSeconds of game time from the last hit.

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

class HitMarkers : public engine::Component {
  ENGINE_COMPONENT(HitMarkers, engine::Component)

  static constexpr float kSeconds = 0.25f;
  static constexpr float kReach = 0.045f, kLength = 0.022f, kThickness = 0.006f;  // screen heights

  // A shot of the player's struck an enemy.
  static inline engine::Event<> enemyHit;

  engine::Ref<engine::ui::RectTransform> ref_crossHair;  // the mark centres on it

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;

  bool showing() const;

 private:
  void hit();

  bool on_ = false;
  double lastHit_ = -1;  // game time; below 0: none yet
};
