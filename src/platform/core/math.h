#pragma once
// Vector and rotation types of the engine. Distances are scene units,
// angles in degrees unless a name says radians.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline Vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace axis

// A half-line: from `origin` along `direction`.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (roll,
// pitch, yaw), the convention the scene files use.
Quat quatFromEuler(const Vec3& degrees);
// The inverse: angles in degrees, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
// Rotation that turns +Z toward `forward` with +Y as close to `up` as it can.
Quat lookRotation(const Vec3& forward, const Vec3& up = axis::up);
Quat angleAxis(float degrees, const Vec3& axis);
// The shortest rotation that turns direction `from` into `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);

}  // namespace engine
