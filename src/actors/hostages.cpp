/*
 * Drives two kinds of rescued person. A wounded one lives on trigger events: the player's entry
 * shows the helping hand on the HUD, and while the player stays, the healing bar is watched until
 * heal() runs once. From then on Update keeps sending the person to its goal. The other kind needs
 * no player and starts running from Start. Both schedule their own removal at the moment they
 * begin to run, and the HUD and sound are reached through the Game_Controller hub.
 */
#include "actors/hostages.h"

#include "actors/kill_routine.h"

#include "audio/sound_controller.h"
#include "battle/helping_hand.h"
#include "core/game_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(LookAtPlayer) {
  r.field("ref_anim", &LookAtPlayer::ref_anim);
  r.field("ref_agent", &LookAtPlayer::ref_agent);
  r.field("canRun", &LookAtPlayer::canRun);
  r.field("ref_fakeDest", &LookAtPlayer::ref_fakeDest);
  r.field("destroyTime", &LookAtPlayer::destroyTime);
}

ENGINE_REFLECT(HostageAI) {
  r.field("distanceTrigger", &HostageAI::distanceTrigger);
  r.field("destroyTime", &HostageAI::destroyTime);
  r.field("ref_dest", &HostageAI::ref_dest);
  r.op("setDestination", &HostageAI::setDestination);
  r.op("destroyHostage", &HostageAI::destroyHostage);
}

namespace {

bool isPlayer(const engine::Collider& c) { return c.gameObject().name() == "Player_Controller"; }

UI_helpingHand* helpingHud() { return Game_Controller::Instance().ref_UIHelpingHand.get(); }

void showHelpingHand(bool show) {
  UI_helpingHand* hud = helpingHud();
  if (hud && hud->helpingHand) hud->helpingHand->gameObject().setActive(show);
}

}  // namespace

void LookAtPlayer::OnTriggerEnter(engine::Collider& other) {
  if (isPlayer(other)) showHelpingHand(true);
}

void LookAtPlayer::OnTriggerStay(engine::Collider& other) {
  // Without the canRun test, a player who stays inside would heal the same person again on each
  // call, adding to peopleHealed and scheduling another removal.
  if (!isPlayer(other) || canRun) return;
  UI_helpingHand* hud = helpingHud();
  if (hud && hud->helping_Loader && hud->helping_Loader->fillAmount() >= kHealedAt) heal();
}

// Whatever leaves, the hand goes: the person cannot tell who is still inside.
void LookAtPlayer::OnTriggerExit(engine::Collider&) { showHelpingHand(false); }

void LookAtPlayer::heal() {
  canRun = true;
  if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get()) sound->play_Intraction_Sound();
  if (ref_anim) ref_anim->setTrigger("canRun");
  if (auto* marker = gameObject().getComponent<engine::MeshRenderer>()) marker->setEnabled(false);
  // The root goes, not just this object, so whatever else hangs under the same root is removed
  // with it.
  world().destroy(transform().root().gameObject(), destroyTime);
  ++world().service<BattleTally>().peopleHealed;
}

void LookAtPlayer::Update() {
  if (engine::Camera* camera = engine::Camera::main()) transform().lookAt(camera->transform().position());
  // The goal's position is read again each frame, so the person follows a goal that moves.
  if (canRun && ref_agent && ref_fakeDest) ref_agent->setDestination(ref_fakeDest->transform().position());
}

void HostageAI::Start() { setDestination(); }

// Gives no order to the agent itself: it raises the flag that lets Update do so and starts the
// countdown to removal.
void HostageAI::setDestination() {
  canAlert = true;
  world().destroy(gameObject(), destroyTime);
}

void HostageAI::destroyHostage() {}

void HostageAI::Update() {
  if (!canAlert) return;
  if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setTrigger("canRun");
  auto* agent = gameObject().getComponent<engine::NavMeshAgent>();
  if (agent && ref_dest) agent->setDestination(ref_dest->transform().position());
}
