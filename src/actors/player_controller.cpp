/*
 * Keeps the shot and its animation on separate paths. fakeFire casts the centre ray, sorts what it
 * struck by name and hands it to the kill routine, while Btn_Fire_Anim and Btn_FireGernade only
 * play a clip and schedule the return to idle. That return names Become_Idle by string, so a
 * rename has to reach those strings too.
 */
#include "actors/player_controller.h"

#include <string_view>

#include "actors/kill_routine.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Player_Controller) {
  r.field("MainPlayer_animation", &Player_Controller::MainPlayer_animation);
  r.field("is_moving", &Player_Controller::is_moving);
  r.op("fakeFire", &Player_Controller::fakeFire);
  r.op("Btn_Fire_Anim", &Player_Controller::Btn_Fire_Anim);
  r.op("Btn_FireGernade", &Player_Controller::Btn_FireGernade);
  r.op("Become_Idle", &Player_Controller::Become_Idle);
}

std::optional<engine::RaycastHit> centreOfScreenHit() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  return engine::Physics::raycast(camera->viewportPointToRay({0.5f, 0.5f, 0}));
}

namespace {

enum class ZombieKind { None, Humanoid, Dog };

// The copies of the zombie templates, by the names they bear.
ZombieKind zombieKindOf(std::string_view rootName) {
  using namespace zombie_names;
  // The compare is exact: a copy whose name carries a suffix counts as None and takes the gunman
  // path in fakeFire.
  if (rootName == kMaleZombie || rootName == kZombie3) return ZombieKind::Humanoid;
  if (rootName == kDog || rootName == kZombie4) return ZombieKind::Dog;
  return ZombieKind::None;
}

Game_Controller& hub() { return Game_Controller::Instance(); }

}  // namespace

void Player_Controller::fakeFire() {
  auto hit = centreOfScreenHit();
  if (!hit) return;
  engine::GameObject& struck = hit->gameObject();
  // The collider struck may sit deep in a figure's hierarchy, so the name is read from the root.
  const ZombieKind kind = zombieKindOf(struck.transform().root().gameObject().name());
  if (kind == ZombieKind::None) {
    downGunmanThroughHit(struck);
    return;
  }
  // The voice depends on the kill: hitting a zombie already going down stays silent.
  if (commmonDamage(struck)) playKillVoice(kind == ZombieKind::Humanoid ? KillVoice::Death : KillVoice::Dog);
}

bool Player_Controller::commmonDamage(engine::GameObject& target) { return killThroughHit(target, KillWeapon::CentreShot); }

void Player_Controller::playBody(const char* clip, bool crossFade) {
  if (!MainPlayer_animation) return;
  auto* clips = MainPlayer_animation->getComponent<engine::ClipPlayer>();
  if (!clips) return;
  if (crossFade) clips->crossFade(clip);
  else clips->play(clip);
}

void Player_Controller::Btn_Fire_Anim() {
  GameController* battle = hub().ref_gameController.get();
  // Without a battle controller the clip still plays, unless the player is moving.
  if (is_moving || (battle && battle->is_GameEventComplete)) return;
  // Started without a blend, because idle takes over again after only 0.3 s.
  playBody("Standing_Fire_One_Shot1", false);
  invoke("Become_Idle", 0.3f);
}

void Player_Controller::Btn_FireGernade() {
  playBody("Granade_Tos", true);
  invoke("Become_Idle", 2.5f);
}

void Player_Controller::Become_Idle() { playBody("Standing_Aim_Idle", true); }
