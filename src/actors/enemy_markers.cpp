#include "actors/enemy_markers.h"

#include <algorithm>
#include <cmath>

#include "actors/enemy_controller.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(EnemyMarkers) {
  r.field("size", &EnemyMarkers::size);
  r.field("margin", &EnemyMarkers::margin);
  r.field("color", &EnemyMarkers::color);
}

namespace {

std::optional<float> liveZombieDistance(engine::GameObject& o) {
  if (auto* z = o.getComponent<EnemyController>(); z && z->isAlive) return z->dist;
  if (auto* z = o.getComponent<EnemyController1>(); z && z->isAlive) return z->dist;
  return std::nullopt;
}

// Where the ray from the screen's centre along `direction` leaves the
// screen shrunk by `margin` on each side.
engine::Vec2 onInsetEdge(engine::Vec2 screen, engine::Vec2 direction, float margin) {
  const engine::Vec2 half = glm::max(screen * 0.5f - engine::Vec2(margin), engine::Vec2(1));
  const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e9f;
  const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e9f;
  return screen * 0.5f + direction * std::min(tx, ty);
}

}  // namespace

engine::Vec3 zombieBodyCentre(engine::GameObject& zombie) {
  if (auto* box = zombie.getComponentInChildren<engine::BoxCollider>()) {
    const auto b = box->bounds();
    return (b.min + b.max) * 0.5f;
  }
  return zombie.transform().position() + engine::Vec3(0, 1, 0);
}

std::vector<NeededZombie> neededZombies() {
  std::vector<NeededZombie> out;
  const GameController* battle = Game_Controller::Instance().ref_gameController.get();
  if (!battle || battle->is_GameEventComplete || battle->enemyDeathCounter >= battle->target_count) return out;
  for (engine::GameObject* enemy : engine::GameObject::findGameObjectsWithTag("Enemy"))
    if (auto toTarget = liveZombieDistance(*enemy)) out.push_back({enemy, *toTarget});
  return out;
}

std::optional<EdgeMarker> edgeMarkerFor(const engine::Camera& camera, const engine::Vec3& point, engine::Vec2 screen,
                                        float margin) {
  const engine::Vec3 local = camera.transform().inverseTransformDirection(point - camera.transform().position());
  const float tanV = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float tanH = tanV * (screen.x / std::max(screen.y, 1.0f));
  const bool inView = local.z > camera.nearClipPlane && std::abs(local.x) <= local.z * tanH &&
                      std::abs(local.y) <= local.z * tanV;
  if (inView) return std::nullopt;
  // In front, this is the way to where it projects; behind, it keeps its
  // side (right stays right), which is the way to turn.
  engine::Vec2 direction{local.x / tanH * screen.x, -local.y / tanV * screen.y};
  if (glm::length(direction) < 1e-6f) direction = {0, 1};  // straight behind: point down, toward the turn
  direction = glm::normalize(direction);
  return EdgeMarker{onInsetEdge(screen, direction, margin), direction};
}

void EnemyMarkers::OnGUI() {
  if (engine::Time::timeScale() <= 0) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec2 screen{engine::Screen::width(), engine::Screen::height()};
  for (const NeededZombie& zombie : neededZombies())
    if (auto marker = edgeMarkerFor(*camera, zombieBodyCentre(*zombie.object), screen, margin)) drawChevron(*marker);
}

// Two arms of small squares meeting at the tip, which is at the marker's
// place; the GUI list draws no rotated quads.
void EnemyMarkers::drawChevron(const EdgeMarker& marker) const {
  constexpr int kSquaresPerArm = 6;
  constexpr float kArmAngle = glm::radians(40.0f);  // from the line back from the tip
  const float square = std::max(2.0f, size * 0.2f);
  const engine::Vec2 back = -marker.pointing;
  for (const float turn : {kArmAngle, -kArmAngle}) {
    const engine::Vec2 arm{back.x * std::cos(turn) - back.y * std::sin(turn), back.x * std::sin(turn) + back.y * std::cos(turn)};
    for (int i = 0; i < kSquaresPerArm; ++i) {
      const engine::Vec2 c = marker.at + arm * (size * static_cast<float>(i) / (kSquaresPerArm - 1));
      engine::GUI::drawQuad(c.x - square * 0.5f, c.y - square * 0.5f, square, square, color);
    }
  }
}
