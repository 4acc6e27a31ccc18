#include "app/autoplay.h"

#include "actors/gunman.h"
#include "app/bot_sight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include "actors/aim_feedback.h"
#include "actors/enemy_controller.h"
#include "actors/enemy_markers.h"
#include "actors/grenade.h"
#include "actors/hostages.h"
#include "actors/kill_routine.h"
#include "actors/weapon_hooks.h"
#include "app/bot_actions.h"
#include "battle/battle_controller.h"
#include "battle/battle_report.h"
#include "battle/helping_hand.h"
#include "battle/tutorial_game.h"
#include "core/game_controller.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/device/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/weapons/first_person_kit.h"

ENGINE_REFLECT(AutoPlayer) {
  r.field("fires", &AutoPlayer::fires);
  r.field("turnRate", &AutoPlayer::turnRate);
  r.field("fireInterval", &AutoPlayer::fireInterval);
  r.field("rifleRange", &AutoPlayer::rifleRange);
  r.field("sidestepEvery", &AutoPlayer::sidestepEvery);
  r.field("sidestepFor", &AutoPlayer::sidestepFor);
}

namespace {

template <class T> T* searchScenes() {
  for (engine::Scene* scene : engine::World::current()->scenes())
    for (auto& root : scene->roots())
      if (T* found = root->getComponentInChildren<T>()) return found;
  return nullptr;
}

// The bot asks every frame: what it found is kept while it lives and is
// active, and searched again otherwise (after a restart, say).
template <class T> T* findInScenes() {
  static engine::Ref<T> kept;
  if (!kept || !kept->isActiveAndEnabled()) kept = engine::Ref<T>(searchScenes<T>());
  return kept.get();
}

// A zombie this much nearer than its approach range walks in by itself.
constexpr float kWalkInsideRange = 4.0f;  // scene units
// The bot leaves to heal only while no zombie is this near, and stops this
// near the person, well inside its trigger (scene units, on the ground).
constexpr float kHealWhileNoZombieWithin = 9.0f;
constexpr float kHealFrom = 1.8f;

// Where the look finger goes down, in 0..1 of the screen from the top-left:
// above the joysticks' regions first. It strays at most kFingerReach screen
// heights from there.
constexpr engine::Vec2 kFingerPlaces[] = {{0.5f, 0.15f}, {0.3f, 0.15f}, {0.7f, 0.15f}, {0.5f, 0.5f}};
constexpr float kFingerReach = 0.12f;

}  // namespace

void AutoPlayer::Update() {
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  if (!battle) return;
  // A run through the menus plays one battle after another.
  if (battle != battle_.get()) {
    if (battle_ || !summary_.line().empty()) startNextBattle();
    battle_ = engine::Ref<GameController>(battle);
    summary_.begin(*battle);
  }
  if (!summary_.line().empty()) return;
  if (battleOver()) {
    letGo();
    return;
  }
  skipTutorial();
  if (skipped_) aimAndFire();
}

void AutoPlayer::startNextBattle() {
  letGo();
  skipped_ = false;
  lastShot_ = -1e9;
  lastGrenade_ = -1e9;
  pendingTurn_ = engine::Vec2(0);
}

void AutoPlayer::skipTutorial() {
  if (!skipped_) skipped_ = performBotAction(BotAction::SkipTutorial);
}

bool AutoPlayer::battleOver() {
  if (!summary_.over()) return false;
  if (quitAtEnd && !summary_.line().empty()) engine::Device::requestQuit();
  return true;
}

std::optional<NeededZombie> AutoPlayer::nearestZombie(const engine::Vec3& from) const {
  std::optional<NeededZombie> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const NeededZombie& zombie : neededZombies()) {
    const float d = glm::distance(from, zombie.object->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = zombie;
    }
  }
  return best;
}

// Forward with the left joystick's key while the nearest zombie waits
// beyond its approach range, until it is well inside it and walks in.
void AutoPlayer::walkToward(const NeededZombie& zombie) {
  engine::input::Input* in = engine::input::Input::current();
  if (!in) return;
  setWalking(zombie.toTarget > kZombieApproachRange - (walking_ ? kWalkInsideRange : 0.0f));
}

void AutoPlayer::setWalking(bool walk) {
  engine::input::Input* in = engine::input::Input::current();
  if (!in) return;
  if (walk != walking_) in->setKey(engine::input::Key::W, walk);
  walking_ = walk;
}

// Walks to the nearest wounded person while no zombie is near, presses the
// helping hand once it shows, and waits beside the person while the bar
// fills. False when there is no one to heal now.
bool AutoPlayer::healNearby(const engine::Vec3& eye) {
  LookAtPlayer* wounded = woundedToHeal(eye);
  if (!wounded) return false;
  for (const NeededZombie& zombie : neededZombies())
    if (glm::distance(eye, zombie.object->transform().position()) < kHealWhileNoZombieWithin) return false;
  sidestep(false);
  // Looking down at the person, not at the marker above it.
  const engine::Vec3 at = wounded->transform().root().position();
  turnToward(at);
  const engine::Vec2 apart{at.x - eye.x, at.z - eye.z};
  setWalking(glm::length(apart) > kHealFrom);
  pressHelpingHand();
  return true;
}

// Taps the helping hand while it shows and its healing bar does not yet.
void AutoPlayer::pressHelpingHand() {
  const UI_helpingHand* hud = Game_Controller::Instance().ref_UIHelpingHand.get();
  if (!hud || !hud->helpingHand || !hud->helping_Loader) return;
  const engine::GameObject& hand = hud->helpingHand->gameObject();
  const engine::Transform* panel = hud->helping_Loader->transform().parent();
  if (hand.activeInHierarchy() && !(panel && panel->gameObject().activeInHierarchy())) tapButton(hand.name().c_str());
}

void AutoPlayer::turnToward(const engine::Vec3& point) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 to = point - camera->transform().position();
  const float wantedYaw = glm::degrees(std::atan2(to.x, to.z));
  const float wantedPitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
  const engine::Vec3 angles = camera->transform().eulerAngles();
  const float step = turnRate * engine::Time::deltaTime();
  const engine::Vec2 turn{std::clamp(std::remainder(wantedYaw - angles.y - pendingTurn_.x, 360.0f), -step, step),
                          std::clamp(std::remainder(wantedPitch - angles.x - pendingTurn_.y, 360.0f), -step, step)};
  engine::TouchLook* look = findInScenes<engine::TouchLook>();
  if (!look) return;
  // Signed: an inverted look turns the other way for the same drag.
  const engine::Vec2 degreesPerPixel = look->RotationSensitivity * (look->degreesPerPixel * look->slowdown);
  if (degreesPerPixel.x == 0 || degreesPerPixel.y == 0) return;
  pendingTurn_ = turn;
  dragLook(turn / degreesPerPixel);
}

// One finger on a free part of the screen moves by `pixels`; it lifts and
// comes down again before it would stray. A finger that something else
// claimed (a button, a joystick) is lifted and the next place tried.
void AutoPlayer::dragLook(engine::Vec2 pixels) {
  engine::input::Input* in = engine::input::Input::current();
  if (!in) return;
  const engine::Vec2 screen{engine::Screen::width(), engine::Screen::height()};
  const engine::input::Touch* finger = lookFinger_ ? in->touch(*lookFinger_) : nullptr;
  if (finger && finger->owner != engine::input::Owner::None && finger->owner != engine::input::Owner::Look) {
    liftLookFinger();
    ++fingerPlace_;
  }
  if (lookFinger_ && glm::length(fingerOffset_ + pixels) > kFingerReach * screen.y) liftLookFinger();
  if (!lookFinger_) {
    lookFinger_ = nextFingerId_++;
    fingerStart_ = kFingerPlaces[fingerPlace_ % std::size(kFingerPlaces)] * screen;
    fingerOffset_ = {0, 0};
    in->touchDown(*lookFinger_, fingerStart_);
    pendingTurn_ = {0, 0};  // the first frame of a touch does not turn
    return;
  }
  fingerOffset_ += pixels;
  in->touchMove(*lookFinger_, fingerStart_ + fingerOffset_);
}

void AutoPlayer::liftLookFinger() {
  engine::input::Input* in = engine::input::Input::current();
  if (!lookFinger_ || !in) return;
  in->touchUp(*lookFinger_, fingerStart_ + fingerOffset_);
  lookFinger_.reset();
}

// Lifts the look finger and releases every key the bot holds.
void AutoPlayer::letGo() {
  liftLookFinger();
  if (engine::input::Input* in = engine::input::Input::current())
    for (engine::input::Key key : {engine::input::Key::W, engine::input::Key::A, engine::input::Key::D, engine::input::Key::R})
      in->setKey(key, false);
  reloadKeyDown_ = false;
  walking_ = false;
}

// A short step left then back right with the left joystick's keys.
void AutoPlayer::sidestep(bool allowed) {
  engine::input::Input* in = engine::input::Input::current();
  if (!in || sidestepEvery <= 0) return;
  const double phase = std::fmod(engine::Time::time(), sidestepEvery);
  in->setKey(engine::input::Key::A, allowed && phase < sidestepFor);
  in->setKey(engine::input::Key::D, allowed && phase >= sidestepFor && phase < 2 * sidestepFor);
}

// A tap on the fire button's middle, fed to the input layer as a thumb's:
// the UI claims it next frame and the button fires when it lifts, so every
// run goes the way a player's shot goes.
void AutoPlayer::tapButton(const char* name) {
  engine::input::Input* in = engine::input::Input::current();
  engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
  engine::GameObject* button = engine::GameObject::find(name);
  const engine::ui::Placed* placed = in && ui && button ? ui->find(*button) : nullptr;
  if (!placed) return;
  const engine::Vec2 middle{placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2};
  const int thumb = nextFingerId_++;
  in->touchDown(thumb, middle);
  in->touchUp(thumb, middle);
}

void AutoPlayer::fireRifle() {
  performBotAction(BotAction::FireRifle);
}

void AutoPlayer::reloadWhenEmpty() {
  engine::input::Input* in = engine::input::Input::current();
  BasicInputExample* rifle = findInScenes<BasicInputExample>();
  if (!in || !rifle || !rifle->launcher) return;
  const bool empty = rifle->launcher->roundsLeft() == 0 && !rifle->launcher->reloading();
  const bool press = empty && !reloadKeyDown_;
  if (press != reloadKeyDown_) in->setKey(engine::input::Key::R, press);
  reloadKeyDown_ = press;
}

void AutoPlayer::fireAt(engine::GameObject& zombie, const engine::Vec3& eye) {
  if (!crosshairOnEnemy() || engine::Time::time() - lastShot_ < fireInterval) return;
  lastShot_ = engine::Time::time();
  if (glm::distance(eye, zombie.transform().position()) > rifleRange) fireRifle();
  else tapButton("FireButton");
}

// A tap on the grenade button while the crosshair is on a zombie in a group
// of at least kGroupForGrenade within a throw's reach.
void AutoPlayer::throwGrenadeAt(engine::GameObject& zombie, const engine::Vec3& eye) {
  GrenadeThrower* thrower = findInScenes<GrenadeThrower>();
  if (!thrower || thrower->grenades <= 0 || engine::Time::time() - lastGrenade_ < grenadeInterval) return;
  const engine::Vec3 at = zombie.transform().position();
  const float reach = glm::distance(eye, at);
  int group = 0;
  for (const NeededZombie& other : neededZombies())
    group += glm::distance(other.object->transform().position(), at) <= groupRadius;
  if (reach < grenadeRange.x || reach > grenadeRange.y) return;
  if (group < kGroupForGrenade) return;
  lastGrenade_ = engine::Time::time();
  grenadeTarget_ = engine::Ref<engine::GameObject>(&zombie);
  tapButton("GrenadeButton");
}

// The zombie a grenade was just thrown at, while its fuse burns and it
// still walks: the bot keeps its eyes on the blast instead of turning away.
std::optional<NeededZombie> AutoPlayer::grenadeFocus() const {
  if (!grenadeTarget_ || engine::Time::time() - lastGrenade_ > kWatchGrenadeFor) return std::nullopt;
  for (const NeededZombie& zombie : neededZombies())
    if (zombie.object == grenadeTarget_.get()) return zombie;
  return std::nullopt;
}

void AutoPlayer::aimAndFire() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 eye = camera->transform().position();
  if (fires) reloadWhenEmpty();
  // A gunman shoots back: it is answered first, standing.
  if (engine::GameObject* gunman = gunmanInView(eye)) {
    sidestep(false);
    setWalking(false);
    turnToward(gunmanBodyCentre(*gunman));
    if (fires) fireAt(*gunman, eye);
    return;
  }
  if (fires && healNearby(eye)) return;
  sidestep(true);
  std::optional<NeededZombie> target = grenadeFocus();
  if (!target) target = nearestZombie(eye);
  if (!target) return;
  walkToward(*target);
  turnToward(zombieBodyCentre(*target->object));
  if (!fires) return;
  if (crosshairOnEnemy()) throwGrenadeAt(*target->object, eye);
  fireAt(*target->object, eye);
}

// Whether the crosshair shows an enemy, whatever colour it shows it in.
bool AutoPlayer::crosshairOnEnemy() const {
  Camera_CrossAlerter* alerter = findInScenes<Camera_CrossAlerter>();
  return alerter && alerter->ref_crossHair && alerter->showsEnemy();
}
