/*
 * Turns a camera's fields and its object's transform into viewport rectangles, rays, projected
 * points and OpenGL matrices. Raw fields are brought into range at each use by viewportRect(),
 * tanHalfFov() and projectionMatrix(), so rays, projected points and the picture agree on the same
 * limits. Enabled cameras enter a registry kept by the world, and main() and allCameras() read it,
 * checking each entry again because a reference may be dead or its object inactive.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/log.h"
#include "platform/device/screen.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace engine {

// The strings are the keys that scene files use, so a member can be renamed freely but its string
// cannot.
ENGINE_REFLECT_RECORD(Rect) {
  r.field("x", &Rect::x);
  r.field("y", &Rect::y);
  r.field("width", &Rect::width);
  r.field("height", &Rect::height);
}

ENGINE_REFLECT(Camera) {
  r.field("fieldOfView", &Camera::fieldOfView);
  r.field("nearClipPlane", &Camera::nearClipPlane);
  r.field("farClipPlane", &Camera::farClipPlane);
  r.field("rect", &Camera::rect);
  r.field("depth", &Camera::depth);
  r.field("backgroundColor", &Camera::backgroundColor);
  r.field("drawsSky", &Camera::drawsSky);
  r.field("targetTexture", &Camera::targetTexture);
  r.field("targetTextureSize", &Camera::targetTextureSize);
  r.field("cullingMask", &Camera::cullingMask);
}

namespace {

constexpr std::string_view kMainCameraTag = "MainCamera";
// The limits keep tan(fov / 2) usable: it is 0 at 0 degrees, which the projections divide by, and
// grows without bound towards 180.
constexpr float kMinFov = 1, kMaxFov = 179, kDefaultFov = 60;
constexpr float kMinClip = 0.001f;

// The enabled cameras of one world, in the order they were enabled, so
// that Camera::main() never searches the scene.
class CameraRegistry : public WorldService {
 public:
  explicit CameraRegistry(World&) {}
  void add(Camera& camera) { cameras_.emplace_back(camera); }
  // Also sweeps out references whose camera is gone, so dead entries do not pile up.
  void remove(const Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r || r.get() == &camera; });
  }
  const std::vector<Ref<Camera>>& cameras() const { return cameras_; }

 private:
  std::vector<Ref<Camera>> cameras_;
};

CameraRegistry* findRegistry() { return World::findCurrentService<CameraRegistry>(); }

// Keeps a denominator away from zero with its sign, so a point on the
// camera's plane maps far off screen instead of to NaN.
float awayFromZero(float v) {
  constexpr float kTiny = 1e-6f;
  return std::abs(v) < kTiny ? std::copysign(kTiny, v) : v;
}

}  // namespace

void Camera::OnEnable() { world().service<CameraRegistry>().add(*this); }

void Camera::OnDisable() {
  // This lookup can give null, and then there is no list to leave.
  if (CameraRegistry* registry = findRegistry()) registry->remove(*this);
}

Rect Camera::viewportRect() const {
  // Both edges are clamped, not the width, so a rect hanging off the screen loses only the hidden
  // part: x -0.25 with width 0.75 gives edges 0 and 0.5, hence width 0.5.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  // Negated so that a NaN edge, for which every comparison is false, also counts as no area.
  // Callers divide by the width and height returned here.
  if (!(x1 > x0 && y1 > y0)) {
    log::warningOnce("camera-rect:" + name(), "camera \"", name(), "\" has a viewport rect with no area on screen; ",
                     "using the whole screen");
    return Rect{};
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

float Camera::aspect() const {
  if (!targetTexture.empty()) return 1;
  const Rect r = viewportRect();
  // The rect is in fractions of the screen, so its own ratio scales the screen's: the left half of
  // a 16:9 screen gives 1.78 * 0.5 / 1 = 0.89.
  return Screen::aspect() * r.width / r.height;
}

float Camera::tanHalfFov() const {
  // NaN would pass through std::clamp unchanged, so it is replaced first. The default of 60 gives
  // tan(30 degrees), about 0.577.
  const float fov = std::isnan(fieldOfView) ? kDefaultFov : std::clamp(fieldOfView, kMinFov, kMaxFov);
  return std::tan(glm::radians(fov) * 0.5f);
}

Ray Camera::viewportPointToRay(const Vec3& viewportPoint) const {
  const float t = tanHalfFov();
  // Maps 0..1 to -1..1. On the plane one unit ahead the view reaches t up and t * aspect sideways,
  // so with t 0.577 and aspect 2 the point (1, 0.5) becomes (1.155, 0, 1) before normalising.
  const float ndcX = viewportPoint.x * 2 - 1, ndcY = viewportPoint.y * 2 - 1;
  // Normalised before rotating, so the centre is the rotated +Z bit for bit.
  const Vec3 local = glm::normalize(Vec3(ndcX * t * aspect(), ndcY * t, 1));
  return Ray{transform().position(), transform().rotation() * local};
}

Ray Camera::screenPointToRay(const Vec3& screenPoint) const { return viewportPointToRay(screenToViewport(screenPoint)); }

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Vec3 local = transform().inverseTransformDirection(world - transform().position());
  // Only the divisor is nudged away from zero; the z returned below is the true depth, so callers
  // can still test its sign.
  const float t = tanHalfFov(), depthAhead = awayFromZero(local.z);
  return Vec3(0.5f + 0.5f * local.x / (depthAhead * t * aspect()), 0.5f + 0.5f * local.y / (depthAhead * t), local.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return viewportToScreen(worldToViewportPoint(world)); }

Vec3 Camera::viewportToScreen(const Vec3& viewport) const {
  const Rect r = viewportRect();
  // For a rect with x 0.5 and width 0.5 on a screen 800 pixels wide, viewport x 0.5 lands on (0.5
  // + 0.25) * 800 = 600. screenToViewport() undoes exactly these steps.
  return Vec3((r.x + viewport.x * r.width) * static_cast<float>(Screen::width()),
              (r.y + viewport.y * r.height) * static_cast<float>(Screen::height()), viewport.z);
}

Vec3 Camera::screenToViewport(const Vec3& screen) const {
  const Rect r = viewportRect();
  return Vec3((screen.x / static_cast<float>(Screen::width()) - r.x) / r.width,
              (screen.y / static_cast<float>(Screen::height()) - r.y) / r.height, screen.z);
}

Mat4 Camera::viewMatrix() const {
  const Quat q = glm::normalize(transform().rotation());
  // The conjugate is the inverse only for a unit quaternion, hence the normalising above. The
  // object's scale takes no part.
  const Mat4 worldToCamera = glm::mat4_cast(glm::conjugate(q)) * glm::translate(Mat4(1), -transform().position());
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * worldToCamera;
}

Mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, kMinClip);
  // Keeps far beyond near even when the fields are swapped or zero: 0 and 0 become 0.001 and
  // 0.002.
  const float farPlane = std::max(farClipPlane, nearPlane + kMinClip);
  // Going back from the tangent gives the clamped angle, so the picture matches
  // viewportPointToRay().
  return glm::perspectiveRH_NO(2 * std::atan(tanHalfFov()), aspect(), nearPlane, farPlane);
}

Camera* Camera::main() {
  CameraRegistry* registry = findRegistry();
  if (!registry) return nullptr;
  for (const Ref<Camera>& ref : registry->cameras())
    if (Camera* c = ref.get(); c && c->isActiveAndEnabled() && c->gameObject().compareTag(kMainCameraTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCameras(out);
  return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
  out.clear();
  if (CameraRegistry* registry = findRegistry())
    for (const Ref<Camera>& ref : registry->cameras())
      if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
  // Insertion sort: stable, and unlike std::stable_sort it never allocates (the renderer calls this every frame).
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j - 1]->depth > out[j]->depth; --j) std::swap(out[j - 1], out[j]);
}

}  // namespace engine
