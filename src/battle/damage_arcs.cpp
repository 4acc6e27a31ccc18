/*
 * Turns each reported strike into a row of quads on an ellipse just inside the screen's edge. A
 * strike is stored as a world position and a game time, and OnGUI works out its bearing from the
 * main camera at every draw, so an arc slides round the ring as the player turns. The preference
 * is read once, in Start, and strikes that come before it are ignored.
 */
#include "battle/damage_arcs.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_controller.h"
#include "core/keys.h"
#include "platform/device/screen.h"
#include "platform/gui/gui.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(DamageArcs) {}

namespace {
constexpr float kDegrees = 180.0f / 3.14159265f;
constexpr float kEdgeInset = 0.46f;  // the ring's half axes, of the screen's width and height
}  // namespace

float strikeBearing(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 from) {
  // Height is dropped here, so Vec2's y holds world z. With forward (0,0,1) and a striker 5 to the
  // right, cross is 5 and dot is 0, which gives 90 degrees.
  const engine::Vec2 ahead{forward.x, forward.z};
  const engine::Vec2 to{from.x - eye.x, from.z - eye.z};
  // x right, z forward: clockwise seen from above is from z toward x.
  const float cross = ahead.y * to.x - ahead.x * to.y;
  const float dot = ahead.x * to.x + ahead.y * to.y;
  return std::atan2(cross, dot) * kDegrees;
}

engine::Vec2 edgePoint(float bearing, engine::Vec2 screenSize) {
  const float a = bearing / kDegrees;
  const engine::Vec2 centre = screenSize * 0.5f;
  // GUI y grows downward, hence the minus: on a screen 1080 high, bearing 0 lands at y = 540 -
  // 496.8 = 43.2, near the top.
  return {centre.x + std::sin(a) * screenSize.x * kEdgeInset, centre.y - std::cos(a) * screenSize.y * kEdgeInset};
}

void DamageArcs::Start() { on_ = keys::read(keys::DamageArcs) == 1; }

// The event is static and outlives this component, so each add needs its matching remove.
void DamageArcs::OnEnable() { GameController::playerStruck.add(this, &DamageArcs::struck); }
void DamageArcs::OnDisable() { GameController::playerStruck.remove(this, &DamageArcs::struck); }

void DamageArcs::struck(const engine::Vec3& from) {
  if (!on_) return;
  // Arcs are appended in order of time, so the first is the oldest.
  if (arcs_.size() == kMaxArcs) arcs_.erase(arcs_.begin());
  arcs_.push_back({from, engine::Time::time()});
}

void DamageArcs::OnGUI() {
  const double now = engine::Time::time();
  std::erase_if(arcs_, [now](const Arc& a) { return now - a.since >= kSeconds; });
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || arcs_.empty()) return;
  const engine::Transform& eye = camera->transform();
  for (const Arc& arc : arcs_) drawArc(arc, eye.position(), eye.forward(), now);
}

void DamageArcs::drawArc(const Arc& arc, engine::Vec3 eye, engine::Vec3 forward, double now) const {
  const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  const float bearing = strikeBearing(eye, forward, arc.from);
  const float fade = 1 - static_cast<float>((now - arc.since) / kSeconds);
  const float side = kDotPixels * screen.y;
  for (int i = 0; i < kDots; ++i) {
    // Dot 0 gives -1, dot 7 gives 0 and dot 14 gives 1, so the arc spans 44 degrees about the
    // bearing.
    const float along = static_cast<float>(i) / (kDots - 1) * 2 - 1;  // -1..1 across the arc
    const engine::Vec2 p = edgePoint(bearing + along * kHalfSpread, screen);
    // Strongest at the middle, where the striker is.
    const float alpha = 0.95f * fade * (1 - 0.5f * std::abs(along));
    // A dark rim keeps the red readable over a zombie or a roof.
    const float rim = side * 0.2f;
    engine::GUI::drawQuad(p.x - side / 2 - rim, p.y - side / 2 - rim, side + 2 * rim, side + 2 * rim, {0, 0, 0, alpha * 0.6f});
    engine::GUI::drawQuad(p.x - side / 2, p.y - side / 2, side, side, {1, 0.1f, 0.05f, alpha});
  }
}
