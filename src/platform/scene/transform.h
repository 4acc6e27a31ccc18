#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
// World values are computed from the parent chain on demand.

#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // --- local (relative to the parent) ---
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
  }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = quatFromEuler(degrees);
    touch();
  }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
  }

  // --- world ---
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  Vec3 lossyScale() const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 forward() const { return rotation() * axis::forward; }
  Vec3 right() const { return rotation() * axis::right; }
  Vec3 up() const { return rotation() * axis::up; }

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  // --- movement ---
  void translate(const Vec3& delta, Space relativeTo = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = axis::up);
  void lookAt(const Transform& target, const Vec3& worldUp = axis::up) { lookAt(target.position(), worldUp); }

  // --- hierarchy ---
  Transform* parent() const;
  // Keeps the world pose by default; a null parent moves the object to the
  // top of its scene.
  void setParent(Transform* parent, bool worldPositionStays = true);
  void detachChildren();
  Transform& root();
  int childCount() const;
  Transform& child(int index) const;
  // A child by name, or a path of names joined by '/'.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;

  // --- changes ---
  // Every change of a transform's own position, rotation, scale or parent
  // takes the next number of one count shared by all transforms, so a
  // reader can tell what changed since it last looked (physics, say).
  std::uint64_t changedAt() const { return changedAt_; }
  static std::uint64_t lastChange() { return changes_; }

 private:
  void touch() { changedAt_ = ++changes_; }
  static inline std::uint64_t changes_ = 0;

  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t changedAt_ = 0;
};

}  // namespace engine
