#pragma once
// Shooting targets, a hostage figure and an enemy figure: once marked as
// shot they play their fall-down clip "DummyDown". Twins in behaviour, kept
// apart so the scene can tell which figure a shot hit.

#include "platform/scene/component.h"

template <class Figure> class ShootingTarget : public engine::Component {
 public:
  bool isShot = false;  // set by whatever shot the figure
  void Update() override;
};

struct HostageFigure {};
struct EnemyFigure {};

class HostageScript : public ShootingTarget<HostageFigure> {
  ENGINE_COMPONENT(HostageScript, engine::Component)
};

class EnemyScript : public ShootingTarget<EnemyFigure> {
  ENGINE_COMPONENT(EnemyScript, engine::Component)
};
