/*
 * Works out where a figure should stand in front of the main camera for its top to be in view.
 * ofMainCamera takes a snapshot of the eye, level axes and view angles, and the other methods use
 * only that, so a new view is needed once the camera moves.
 */
#include "actors/strike_position.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

std::optional<StrikeView> StrikeView::ofMainCamera() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  StrikeView view;
  view.eye = camera->transform().position();
  const engine::Vec3 ahead = camera->transform().forward();
  const engine::Vec3 flat{ahead.x, 0, ahead.z};
  if (glm::length(flat) < 1e-4f) return std::nullopt;  // straight up or down: no facing to go by
  view.forward = glm::normalize(flat);
  view.right = {view.forward.z, 0, -view.forward.x};  // left-handed: +X right of +Z
  // The clamp keeps the tangent finite and above zero, since distanceFor divides by it; 60 degrees
  // gives tan 30, about 0.577.
  view.tanHalfHeight = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
  view.tanHalfWidth = view.tanHalfHeight * camera->aspect();
  return view;
}

float StrikeView::distanceFor(float topY) const {
  // A level view reaches tanHalfHeight lower per unit of distance. A top 0.6 below the eye needs
  // 0.6 / 0.577, about 1.04, before kShowTop adds its share; a top well above the eye gives a
  // negative result, raised to kClearance.
  const float toShowTop = (eye.y - topY + kShowTop) / tanHalfHeight;
  return std::clamp(toShowTop, kClearance, kFarthest);
}

bool StrikeView::shows(const engine::Vec3& feet, float topY) const {
  const engine::Vec3 offset = feet - eye;
  const float along = glm::dot(offset, forward);
  const float side = glm::dot(offset, right);
  return along >= distanceFor(topY) - kTolerance && std::abs(side) <= along * tanHalfWidth * kSideFraction + kTolerance;
}

namespace {

// The distance on the ground plane from `point` to the segment a..b.
float flatDistanceToSegment(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& point) {
  const engine::Vec2 ab{b.x - a.x, b.z - a.z}, ap{point.x - a.x, point.z - a.z};
  const float length2 = glm::dot(ab, ab);
  // When both ends coincide, t = 0 measures to that point instead of dividing by zero.
  const float t = length2 > 1e-8f ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

}  // namespace

// Returns the next point to walk to, which may be only a corner of a detour, so it must be asked
// again as the figure moves.
engine::Vec3 StrikeView::placeFor(const engine::Vec3& feet, float topY) const {
  const engine::Vec3 offset = feet - eye;
  const float along = glm::dot(offset, forward);
  const float side = glm::dot(offset, right);
  const engine::Vec3 ground{eye.x, feet.y, eye.z};
  const float distance = distanceFor(topY);
  // The 0.8 keeps the goal inside the side limit that shows accepts.
  const float widest = distance * tanHalfWidth * kSideFraction * 0.8f;
  const engine::Vec3 place = ground + forward * distance + right * std::clamp(side, -widest, widest);
  if (flatDistanceToSegment(feet, place, ground) >= kClearance - kTolerance) return place;
  // The way in front passes through the player: round it at arm's length,
  // first sideways, then to its side, then forward.
  const float aside = (side < 0 ? -1.0f : 1.0f) * (kClearance + 2 * kTolerance);
  // From behind, the first leg keeps along and only widens side; once wide enough, the next goal
  // is level with the player.
  if (std::abs(side) < std::abs(aside) - kTolerance) return ground + right * aside + forward * along;
  return ground + right * aside;
}
