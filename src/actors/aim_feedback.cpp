/*
 * The crosshair's colour and the laser's aim both start from the same ray through the screen
 * centre, so they agree on what the player points at. crosshairOverEnemy() turns that hit into a
 * yes or no that other components can ask for too. The laser then casts a second ray from its own
 * position to find where the beam ends, while Crosshair_e works apart from both and draws at its
 * object's projected position.
 */
#include "actors/aim_feedback.h"

#include "actors/player_controller.h"
#include "core/keys.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/gui/gui.h"
#include "platform/render/renderer.h"
#include "platform/device/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Camera_CrossAlerter) {
  r.field("ref_crossHair", &Camera_CrossAlerter::ref_crossHair);
  r.field("colourBlindSprite", &Camera_CrossAlerter::colourBlindSprite);
}

void Camera_CrossAlerter::Start() {
  colourBlind_ = keys::read(keys::CrosshairMode) == 1;
  // Kept because Update replaces the sprite over an enemy and needs this one to put back.
  if (ref_crossHair) ownSprite_ = ref_crossHair->sprite;
}

// Over nothing (open sky, the far horizon) it shows the scenery's green:
// keeping the last colour would leave it red over empty sky.
void Camera_CrossAlerter::Update() {
  if (!ref_crossHair) return;
  const bool enemy = crosshairOverEnemy();
  showsEnemy_ = enemy;
  if (!colourBlind_) {
    ref_crossHair->color = enemy ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1};
    return;
  }
  // Blue and orange stay apart for red-green colour blindness.
  ref_crossHair->color = enemy ? engine::Color{1, 0.55f, 0, 1} : engine::Color{0.3f, 0.75f, 1, 1};
  // With no colour-blind sprite set, the shape stays the same and only the colour tells.
  ref_crossHair->sprite = enemy && !colourBlindSprite.empty() ? colourBlindSprite : ownSprite_;
}

bool crosshairOverEnemy() {
  const auto hit = centreOfScreenHit();
  // The tag is read from the root, so a hit on a child collider, such as a limb, counts as the
  // enemy.
  return hit && hit->transform().root().gameObject().compareTag("Enemy");
}

ENGINE_REFLECT(Crosshair_e) {
  r.field("image", &Crosshair_e::image);
  r.field("size", &Crosshair_e::size);
  r.field("max_angle", &Crosshair_e::max_angle);
  r.field("min_angle", &Crosshair_e::min_angle);
  r.field("lookHeight", &Crosshair_e::lookHeight);
  r.op("LookHeight", &Crosshair_e::LookHeight);
}

void Crosshair_e::OnGUI() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 screen = camera->worldToScreenPoint(transform().position());
  const float side = static_cast<float>(size);
  // Screen y counts up from the bottom and GUI y down from the top: at height 1080, a point at y
  // 600 with lookHeight 20 is drawn at 460.
  engine::GUI::drawTexture(screen.x, static_cast<float>(engine::Screen::height()) - screen.y - lookHeight, side, side, image);
}

void Crosshair_e::LookHeight(float value) {
  const float raised = lookHeight + value;
  // A step past a limit is dropped whole, not clamped: at 9 with a maximum of 10, adding 2 leaves
  // 9.
  if (raised > max_angle || raised < min_angle) return;
  lookHeight = raised;
}

ENGINE_REFLECT(LaserScript) {
  r.field("c1", &LaserScript::c1);
  r.field("c2", &LaserScript::c2);
  r.field("laserTexture", &LaserScript::laserTexture);
  r.field("rayDistance", &LaserScript::rayDistance);
  r.field("laserCircle", &LaserScript::laserCircle);
}

void LaserScript::Start() {
  auto& line = gameObject().addComponent<engine::LineRenderer>();
  // In local space the beam follows this object's rotation, so Update only has to set the end's
  // distance along z.
  line.useWorldSpace = false;
  line.material = engine::makeMaterial("Particles/Additive");
  line.material->mainTexture = laserTexture;
  line.startColor = c1;
  line.endColor = c2;
  line.setPositionCount(2);
  line.startWidth = line.endWidth = 0.03f;
  beam_ = engine::Ref<engine::LineRenderer>(&line);
}

void LaserScript::showDot(bool visible) {
  if (!laserCircle) return;
  if (auto* renderer = laserCircle->getComponent<engine::Renderer>()) renderer->setEnabled(visible);
}

// The beam starts at the rifle, off the line of sight: turned toward what
// the centre ray hits (or along that ray, over nothing), its dot lies under
// the crosshair.
void LaserScript::aimAtCrosshair() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const auto hit = centreOfScreenHit();
  const engine::Vec3 target = hit ? hit->point : camera->viewportPointToRay({0.5f, 0.5f, 0}).point(rayDistance);
  const engine::Vec3 towards = target - transform().position();
  // A target almost at the rifle gives no usable direction, so the last rotation is kept.
  if (glm::length(towards) > kMinAimDistance) transform().setRotation(engine::lookRotation(towards));
}

void LaserScript::Update() {
  if (!beam_) return;
  // Must come before the raycast, which uses the forward direction set here. Something between the
  // rifle and the target can still stop the beam early.
  aimAtCrosshair();
  auto hit = engine::Physics::raycast(transform().position(), transform().forward(), rayDistance);
  if (!hit) {
    // With nothing hit, the beam is drawn well beyond the default ray distance of 600.
    beam_->setPosition(1, {0, 0, 5000});
    showDot(false);
    return;
  }
  beam_->setPosition(1, {0, 0, hit->distance});
  showDot(true);
  if (laserCircle) {
    laserCircle->transform().setPosition(hit->point);
    laserCircle->transform().setRotation(engine::fromToRotation(engine::axis::up, hit->normal));
  }
}
