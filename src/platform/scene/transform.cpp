/*
 * Stores only local position, rotation and scale, and works out world values by walking up the
 * parents on each call, so no cached matrix can go stale. World setters turn the wanted value into
 * the parent's space, store it as a local value and take a new change number. Reparenting moves
 * ownership of the GameObject between a parent and a scene's root list, so the world pose is
 * measured before the move and put back after it.
 */
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

Mat4 Transform::localToWorldMatrix() const {
  // Works from right to left: a point is scaled, then rotated, then moved, and then handed to the
  // parent's matrix. With scale 2, no rotation and position (5,0,0), the local point (1,0,0) lands
  // at (7,0,0).
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  if (Transform* p = parent()) return p->localToWorldMatrix() * local;
  return local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->transformPoint(localPosition_);
  return localPosition_;
}

void Transform::setPosition(const Vec3& p) {
  if (Transform* pt = parent()) localPosition_ = pt->inverseTransformPoint(p);
  else localPosition_ = p;
  touch();
}

Quat Transform::rotation() const {
  // Normalizing at each level keeps rounding errors from growing along a deep chain.
  if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
  return localRotation_;
}

void Transform::setRotation(const Quat& q) {
  // World rotation is parent * local, so the local part is inverse(parent) * q, in that order.
  if (Transform* p = parent()) localRotation_ = glm::normalize(glm::inverse(p->rotation()) * q);
  else localRotation_ = glm::normalize(q);
  touch();
}

Vec3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale it
  // only approximates what the matrix does.
  if (Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1)); }

void Transform::translate(const Vec3& delta, Space relativeTo) {
  // A Self delta is rotated but not scaled: a delta of length 3 moves the object 3 world units
  // whatever its scale.
  setPosition(position() + (relativeTo == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space relativeTo) {
  const Quat q = quatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes; on the left, as below, about the
  // world's.
  if (relativeTo == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::rotate(const Vec3& ax, float degrees, Space relativeTo) {
  const Quat q = angleAxis(degrees, ax);
  if (relativeTo == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  // The limit is on the squared length, so it means a distance under 1e-6.
  if (glm::dot(dir, dir) < 1e-12f) return;  // looking at itself: keep the rotation
  setRotation(lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  // Refused before anything is detached, because a cycle would make each walk up the parents
  // endless.
  if (newParent && (newParent == this || newParent->isChildOf(*this))) {
    log::error("cannot make \"", owner_.name(), "\" a child of itself or of its own descendant");
    return;
  }
  // Must be read while the old parent is attached; after the move the same calls would follow the
  // new chain.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  std::unique_ptr<GameObject> owned;
  if (GameObject* oldParent = owner_.parent_) owned = oldParent->takeChild(owner_);
  else if (owner_.scene_) owned = owner_.scene_->takeRoot(owner_);
  if (!owned) return;

  if (newParent) {
    newParent->owner_.adoptChild(std::move(owned), newParent->owner_.children_.size());
  } else {
    owner_.scene_->adoptRoot(std::move(owned), false);
  }

  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1);
    // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent has 0 cannot
    // be divided, so it takes the world value as it is.
    localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  // Needed for worldPositionStays == false, where no setter ran although the parent changed.
  touch();
  owner_.refreshActiveInHierarchy();
}

void Transform::detachChildren() {
  while (!owner_.children_.empty()) owner_.children_.back()->transform_.setParent(nullptr, true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

// at() throws on a bad index; a negative one becomes a huge size_t and throws too.
Transform& Transform::child(int index) const { return owner_.children_.at(static_cast<std::size_t>(index))->transform_; }

// Searches depth first and backtracks: with two children named "Arm", "Arm/Hand" tries the second
// if the first has no "Hand". A trailing slash leaves rest empty, so "Arm/" finds Arm itself.
Transform* Transform::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& c : owner_.children_) {
    if (c->name() != head) continue;
    if (rest.empty()) return &c->transform_;
    if (Transform* found = c->transform_.find(rest)) return found;
  }
  return nullptr;
}

// The walk starts at this, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
