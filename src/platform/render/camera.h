#pragma once
// Cameras: a perspective view of the world from their object's transform.
//
// Conventions: the engine is left-handed, +X right, +Y up, +Z forward (the
// transform's forward()). Viewport points are 0..1 over the camera's
// viewport rectangle from its bottom-left corner; screen points are pixels
// from the bottom-left corner of the screen; the z of both is the distance
// along the camera's forward, in scene units.
//
// For the OpenGL renderer: viewMatrix() maps world points into OpenGL's eye
// space, which is right-handed and looks down -Z, so it mirrors Z: the
// engine's forward becomes eye -Z, right stays +X, up stays +Y.
// projectionMatrix() is OpenGL's perspective with clip depth -1 at the near
// plane and +1 at the far plane.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

// The part of the screen a camera draws to, in 0..1 of the screen from the
// bottom-left. Scene files write it as a record:
//   "rect": {"x": 0, "y": 0.5, "width": 1, "height": 0.5}
// (members left out keep their defaults).
struct Rect {
  ENGINE_RECORD(Rect)
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component)
  float fieldOfView = 60;   // vertical, degrees; used within 1..179
  float nearClipPlane = 0.3f;  // scene units; used as at least 0.001
  float farClipPlane = 1000;   // scene units; used as at least near + 0.001
  Rect rect{0, 0, 1, 1};    // clipped to the screen; one with no area counts as the whole screen
  int depth = 0;            // drawing order: lower first
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool drawsSky = true;  // false: behind everything is only the background colour
  // Non-empty: the camera draws into a square render texture of this name
  // (drawn like any texture, e.g. by the GUI pass) instead of the screen,
  // before the screen's cameras; `rect` is then unused and the aspect is 1.
  std::string targetTexture;
  // Layers it draws (bit n: GameObject::layer() n), e.g. map markers only a
  // map camera shows; lines are drawn by every camera.
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  int targetTextureSize = 256;  // pixels along each side, used within 16..2048

  void OnEnable() override;
  void OnDisable() override;

  // The aspect (width / height) of its viewport on the current screen.
  float aspect() const;
  // From the camera's position through the point. The centre (0.5, 0.5) is
  // exactly the transform's forward.
  Ray viewportPointToRay(const Vec3& viewportPoint) const;  // z ignored
  Ray screenPointToRay(const Vec3& screenPoint) const;      // z ignored
  // x, y in pixels from the bottom left; z the distance in front of the
  // camera. Points behind it (z <= 0) come out mirrored: test z first.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 worldToViewportPoint(const Vec3& world) const;  // x, y in 0..1 over the viewport when visible
  Mat4 viewMatrix() const;        // world -> OpenGL eye space (see above)
  Mat4 projectionMatrix() const;  // eye -> OpenGL clip space

  // The first enabled camera (in the order they were enabled) on an active
  // object tagged "MainCamera", else null.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled ones on active objects, by depth (ties: enable order)
  static void allCameras(std::vector<Camera*>& out);  // the same into `out`, reusing its storage

  // `rect` clipped to the screen; the whole screen when nothing is left.
  Rect viewportRect() const;

 private:
  float tanHalfFov() const;
  Vec3 viewportToScreen(const Vec3& viewport) const;
  Vec3 screenToViewport(const Vec3& screen) const;
};

}  // namespace engine
