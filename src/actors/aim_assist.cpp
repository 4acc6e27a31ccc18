/*
 * Each frame the touch look's slowdown is set from what the crosshair is over, then the view turns
 * a step toward the closest enemy by angle. Zombies and gunmen compete in the same search, which
 * measures from the main camera; without a camera there is no pull.
 */
#include "actors/aim_assist.h"

#include <algorithm>
#include <cmath>

#include "actors/aim_feedback.h"
#include "actors/enemy_markers.h"
#include "actors/gunman.h"
#include "core/player_options.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/time/clock.h"

ENGINE_REFLECT(Aim_Assist) {
  r.field("look", &Aim_Assist::look);
  r.field("slowdown", &Aim_Assist::slowdown);
  r.field("pullAngle", &Aim_Assist::pullAngle);
  r.field("pullRate", &Aim_Assist::pullRate);
}

namespace {
float yawOf(const engine::Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
// Negated so that looking up is negative: a direction of (0, 1, 1) gives -45.
float pitchOf(const engine::Vec3& d) { return -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))); }
}  // namespace

void Aim_Assist::Start() { on_ = playerOptions().aimAssist; }

engine::Vec2 Aim_Assist::turnToward(const engine::Vec3& eye, const engine::Vec3& forward, const engine::Vec3& target) {
  const engine::Vec3 to = target - eye;
  // The remainder takes the short way round: from yaw 170 to -170 the difference of -340 becomes
  // 20.
  return {std::remainder(yawOf(to) - yawOf(forward), 360.0f), pitchOf(to) - pitchOf(forward)};
}

std::optional<engine::Vec2> Aim_Assist::nearestTurn() const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  const engine::Vec3 eye = camera->transform().position();
  const engine::Vec3 forward = camera->transform().forward();
  std::optional<engine::Vec2> best;
  const auto consider = [&](const engine::Vec3& body) {
    const engine::Vec2 turn = turnToward(eye, forward, body);
    if (glm::length(turn) <= pullAngle && (!best || glm::length(turn) < glm::length(*best))) best = turn;
  };
  for (const NeededZombie& zombie : neededZombies()) consider(zombieBodyCentre(*zombie.object));
  for (Newwwww* gunman : livingGunmen()) consider(gunmanBodyCentre(gunman->gameObject()));
  return best;
}

void Aim_Assist::Update() {
  if (!on_ || !look) return;
  // Set before the pause check and back to 1 off an enemy, so a slowdown doesn't linger.
  look->slowdown = crosshairOverEnemy() ? slowdown : 1;
  if (engine::Time::timeScale() == 0) return;
  const std::optional<engine::Vec2> turn = nearestTurn();
  if (!turn || glm::length(*turn) == 0) return;
  // Never past the enemy: the last step lands on it.
  const float step = std::min(pullRate * engine::Time::deltaTime(), glm::length(*turn));
  // At a rate of 8 and a 0.02 s frame the step is 0.16 degrees, so a 2 degree turn is scaled by
  // 0.08.
  look->turnDegrees(*turn * (step / glm::length(*turn)));
}
