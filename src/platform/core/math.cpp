/*
 * Converts between Euler angles in degrees, direction vectors and unit quaternions. The two Euler
 * functions are a pair: the matrix elements eulerFromQuat reads follow from the qy * qx * qz order
 * in quatFromEuler, so one cannot change without the other. The direction functions treat parallel
 * vectors apart, because their cross product has no usable length.
 */
#include "platform/core/math.h"

#include <cmath>

namespace engine {

Quat quatFromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  Quat qx = glm::angleAxis(r.x, axis::right);
  Quat qy = glm::angleAxis(r.y, axis::up);
  Quat qz = glm::angleAxis(r.z, axis::forward);
  return glm::normalize(qy * qx * qz);
}

namespace {
float wrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative such as -1e-9 plus 360 rounds to 360 itself, which must become 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Vec3 eulerFromQuat(const Quat& qIn) {
  // Inverse of qy * qx * qz: read pitch from the rotated forward axis,
  // yaw from its horizontal part and roll from the rotated right axis.
  const Quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, yaw and roll turn about the same line, so roll is fixed at 0
    // and yaw takes the whole turn.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)), wrapDegrees(glm::degrees(roll))};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  if (glm::dot(forwardIn, forwardIn) < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forwardIn);
  Vec3 r = glm::cross(upIn, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.9f ? axis::up : axis::right, f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& fromIn, const Vec3& toIn) {
  const Vec3 from = glm::normalize(fromIn), to = glm::normalize(toIn);
  const float cosine = glm::dot(from, to);
  if (cosine > 0.999999f) return Quat(1, 0, 0, 0);
  // Opposite directions leave the axis of the half turn open, so take one at right angles to
  // `from`; up steps in when `from` lies along X.
  if (cosine < -0.999999f) {
    Vec3 side = glm::cross(axis::right, from);
    if (glm::dot(side, side) < 1e-6f) side = glm::cross(axis::up, from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(side));
  }
  return glm::normalize(glm::angleAxis(std::acos(cosine), glm::normalize(glm::cross(from, to))));
}

Quat angleAxis(float degrees, const Vec3& ax) { return glm::angleAxis(glm::radians(degrees), glm::normalize(ax)); }

}  // namespace engine
