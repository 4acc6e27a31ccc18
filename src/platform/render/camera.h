#pragma once
// Cameras: a perspective view of the world from their object's transform.
// Screen points are pixels from the bottom-left corner; viewport points are
// 0..1 over the camera's viewport rectangle.

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/scene/component.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component)
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};    // viewport, in 0..1 of the screen
  int depth = 0;            // drawing order: lower first
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  void OnEnable() override;
  void OnDisable() override;

  // The aspect of its viewport on the current screen.
  float aspect() const;
  Ray viewportPointToRay(const Vec3& viewportPoint) const;  // z ignored
  Ray screenPointToRay(const Vec3& screenPoint) const;      // z ignored
  // x, y in pixels from the bottom left; z the distance in front of the camera.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 worldToViewportPoint(const Vec3& world) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // The enabled camera tagged "MainCamera", else null.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled ones, by depth
};

}  // namespace engine
