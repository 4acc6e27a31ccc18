/*
 * Turns joystick events into the player's walking, looking and body clips. JoystickListener ties
 * its two handlers to the shared joystick events while it is enabled, and the movement components
 * act only on moves of their own stick. The left stick picks a slow or fast band per axis and
 * shifts the player; the right stick accumulates yaw and pitch angles and writes them to the root,
 * player and camera. Before each look step it takes in turns made by other code, and afterwards it
 * records the pose it left. Separately, the field of view drifts a little every frame.
 */
#include "actors/movement_controls.h"

#include <algorithm>
#include <cmath>

#include "actors/player_controller.h"
#include "actors/shader_change.h"
#include "core/player_options.h"
#include "platform/anim/anim.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

using engine::input::Joystick;
using engine::input::JoystickMove;

ENGINE_REFLECT(JoystickListener) {}

namespace {

// The fields both movement components carry in the scene data.
template <class T> void reflectMovementFields(engine::Reflector<T>& r) {
  // The members are reached through T, so both classes must declare them under these same names.
  r.field("ref_playerController", &T::ref_playerController);
  r.field("MainPlayer", &T::MainPlayer);
  r.field("MainPlayer_animation", &T::MainPlayer_animation);
  r.field("min_TreshHold", &T::min_TreshHold);
  r.field("max_TreshHold", &T::max_TreshHold);
  r.field("min_XThreshHold", &T::min_XThreshHold);
  r.field("max_XThreshHold", &T::max_XThreshHold);
  r.field("min_X_Division", &T::min_X_Division);
  r.field("max_X_Division", &T::max_X_Division);
  r.field("min_Y_Division", &T::min_Y_Division);
  r.field("max_Y_Division", &T::max_Y_Division);
  r.field("moveDirection", &T::moveDirection);
  r.field("moveDirectionX", &T::moveDirectionX);
  r.field("speed", &T::speed);
}

}  // namespace

ENGINE_REFLECT(LeftMovement) {
  reflectMovementFields(r);
  r.field("max_X", &LeftMovement::max_X);
  r.field("max_Y", &LeftMovement::max_Y);
  r.field("isMoving", &LeftMovement::isMoving);
}

ENGINE_REFLECT(RightMovement) {
  r.field("ref_Zoomvalues", &RightMovement::ref_Zoomvalues);
  r.field("ref_cam", &RightMovement::ref_cam);
  r.field("ref_shader", &RightMovement::ref_shader);
  r.field("ref_PlayerCam", &RightMovement::ref_PlayerCam);
  r.field("ref_Player", &RightMovement::ref_Player);
  r.field("ref_playerRoot", &RightMovement::ref_playerRoot);
  r.field("smoothValue", &RightMovement::smoothValue);
  r.field("player_sensitivityY", &RightMovement::player_sensitivityY);
  r.field("player_minimumX", &RightMovement::player_minimumX);
  r.field("player_maximumX", &RightMovement::player_maximumX);
  r.field("player_minimumY", &RightMovement::player_minimumY);
  r.field("player_maximumY", &RightMovement::player_maximumY);
  r.field("camera_sensitivityY", &RightMovement::camera_sensitivityY);
  r.field("camera_minimumX", &RightMovement::camera_minimumX);
  r.field("camera_maximumX", &RightMovement::camera_maximumX);
  r.field("camera_minimumY", &RightMovement::camera_minimumY);
  r.field("camera_maximumY", &RightMovement::camera_maximumY);
  r.field("playerRt_sensitivityX", &RightMovement::playerRt_sensitivityX);
  r.field("playerRt_minimumX", &RightMovement::playerRt_minimumX);
  r.field("playerRt_maximumX", &RightMovement::playerRt_maximumX);
  r.field("playerRt_minimumY", &RightMovement::playerRt_minimumY);
  r.field("playerRt_maximumY", &RightMovement::playerRt_maximumY);
  r.field("playerRt_rotationY", &RightMovement::playerRt_rotationY);
  r.field("playerRt_rotationX", &RightMovement::playerRt_rotationX);
  r.field("player_rotationY", &RightMovement::player_rotationY);
  r.field("player_rotationX", &RightMovement::player_rotationX);
  r.field("camera_rotationY", &RightMovement::camera_rotationY);
  r.field("camera_rotationX", &RightMovement::camera_rotationX);
  r.field("palyerDirection", &RightMovement::palyerDirection);
  reflectMovementFields(r);
  r.field("canZoom", &RightMovement::canZoom);
  r.field("total_Time", &RightMovement::total_Time);
  r.field("max_X", &RightMovement::max_X);
  r.field("max_Y", &RightMovement::max_Y);
  r.field("isMoving", &RightMovement::isMoving);
  r.field("is_tail", &RightMovement::is_tail);
  r.op("cahngeFieldofView", &RightMovement::cahngeFieldofView);
}

ENGINE_REFLECT(Player_Rotation) {
  r.field("MainPlayer", &Player_Rotation::MainPlayer);
  r.field("MainPlayer_animation", &Player_Rotation::MainPlayer_animation);
}

namespace {

// Null for an unset object as well as for one without a ClipPlayer, so callers simply skip the
// animation.
engine::ClipPlayer* clipPlayerOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->getComponent<engine::ClipPlayer>() : nullptr;
}

void crossFadeOn(const engine::Ref<engine::GameObject>& object, const char* clip) {
  if (engine::ClipPlayer* player = clipPlayerOf(object)) player->crossFade(clip);
}

// Pitch about the object's own x axis; positive looks down.
void setPitch(const engine::Ref<engine::GameObject>& object, float degrees) {
  // Replaces the whole local rotation, so any yaw or roll the object had of its own is lost.
  if (object) object->transform().setLocalRotation(engine::angleAxis(degrees, engine::axis::right));
}

constexpr float kSameAngle = 1e-3f;  // degrees: closer than this is the pose this component left

// The turn about the vertical axis from `from` to `to`, in degrees -180..180.
float yawBetween(const engine::Quat& from, const engine::Quat& to) {
  // The turn between the two rotations is applied to the forward axis and its heading read off:
  // forward carried to (1, 0, 0) gives atan2(1, 0), which is 90 degrees.
  const engine::Vec3 f = (to * glm::inverse(from)) * engine::axis::forward;
  const float yaw = glm::degrees(std::atan2(f.x, f.z));
  // Rounding noise becomes exactly 0, which lets the caller compare with 0 to see whether anyone
  // turned the object.
  return std::abs(yaw) < kSameAngle ? 0 : yaw;
}

// The object's own pitch in degrees, positive looking down.
float pitchOf(const engine::GameObject& object) {
  const engine::Vec3 f = object.transform().localRotation() * engine::axis::forward;
  // The minus sign matches setPitch, where positive looks down: a forward of (0, -0.5, 0.866)
  // gives 30 degrees.
  return glm::degrees(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)));
}

// An angle someone else changed since `left` becomes the angle it is now.
void rebase(float& angle, float left, float now, float minimum, float maximum) {
  // With limits of -20 and 20, an angle left at 10 and now found at 25 becomes 20. If it is found
  // where it was left, the accumulated value stays, so rounding from reading the pose back does
  // not creep in.
  if (std::abs(now - left) >= kSameAngle) angle = std::clamp(now, minimum, maximum);
}

// Linear interpolation of rotations, the short way round, normalised.
engine::Quat towards(const engine::Quat& from, engine::Quat to, float t) {
  // A quaternion and its negative are the same rotation; a negative dot product means the blend
  // would otherwise go the long way round.
  if (glm::dot(from, to) < 0) to = -to;
  // The weighted sum of two unit quaternions is generally shorter than one, hence the normalising.
  return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

// --- JoystickListener ------------------------------------------------------------

void JoystickListener::OnEnable() {
  Joystick::moved.add(this, &JoystickListener::On_JoystickMove);
  Joystick::moveEnded.add(this, &JoystickListener::On_JoystickMoveEnd);
}

// Disabling and destroying both unsubscribe, because the events do not belong to the listener and
// were given its pointer: an entry left behind would be called on an object that is gone.
void JoystickListener::OnDisable() { unsubscribe(); }
void JoystickListener::OnDestroy() { unsubscribe(); }

void JoystickListener::unsubscribe() {
  Joystick::moved.remove(this, &JoystickListener::On_JoystickMove);
  Joystick::moveEnded.remove(this, &JoystickListener::On_JoystickMoveEnd);
}

// --- LeftMovement ------------------------------------------------------------------

void LeftMovement::On_JoystickMove(const JoystickMove& move) {
  if (move.joystickName != kLeftJoystick) return;
  max_X = move.joystickAxis.x;
  // Both axes are handled for the same event, so a diagonal stick moves the player twice, once
  // along each axis. The sideways clip is asked for last, after the forward or backward one.
  moveForwardOrBack(move.joystickAxis.y);
  moveSideways(move.joystickAxis.x);
  // The flag is raised by the calls above once the stick passes a threshold. Nothing here lowers
  // it before the release, so isMoving stays true even when the stick drifts back to the middle.
  if (ref_playerController && ref_playerController->is_moving) isMoving = true;
}

// Forward runs from max_TreshHold inclusive; backward only below -max_TreshHold.
void LeftMovement::moveForwardOrBack(float y) {
  // The bands are open at min_TreshHold: a stick resting exactly there, or nearer the middle,
  // neither moves the player nor changes the clip.
  if (min_TreshHold < y && y < max_TreshHold) {
    setMoving();
    crossFade("Crouch_Forward_Aim");
    moveBy({0, 0, y}, min_Y_Division);
  } else if (y >= max_TreshHold) {
    setMoving();
    moveBy({0, 0, y}, max_Y_Division);
    crossFade("Run_Forward_Aim");
  }
  if (-max_TreshHold < y && y < -min_TreshHold) {
    setMoving();
    crossFade("Crouch_Backwad_Aim");
    moveBy({0, 0, y}, min_Y_Division);
  } else if (y < -max_TreshHold) {
    setMoving();
    crossFade("Run_Backward_Weapon");
    moveBy({0, 0, y}, max_Y_Division);
  }
}

// Positive x plays the "Left" clips, as the body's clips are named. The
// right run starts at max_XThreshHold inclusive, the left only below it.
void LeftMovement::moveSideways(float x) {
  if (min_XThreshHold < x && x < max_XThreshHold) {
    setMoving();
    // The slow band uses clip names of its own, ending in 0, so slowing them to 0.6 leaves the
    // speed of the running clips alone.
    setClipSpeed("Run_Left_Aim0", 0.6f);
    crossFade("Run_Left_Aim0");
    moveBy({x, 0, 0}, min_X_Division);
  } else if (x >= max_XThreshHold) {
    setMoving();
    crossFade("Run_Left_Aim");
    moveBy({x, 0, 0}, max_X_Division);
  } else if (-max_XThreshHold < x && x < -min_XThreshHold) {
    setMoving();
    setClipSpeed("Run_Right_Aim0", 0.6f);
    crossFade("Run_Right_Aim0");
    moveBy({x, 0, 0}, min_X_Division);
  } else if (x < -max_XThreshHold) {
    setMoving();
    moveBy({x, 0, 0}, max_X_Division);
    crossFade("Run_Right_Aim");
  }
}

void LeftMovement::On_JoystickMoveEnd(const JoystickMove& move) {
  // The flags drop on the release of either stick. If the left one is still held, its next move
  // past a threshold raises them again; only its own release brings back the idle clip.
  if (ref_playerController) ref_playerController->is_moving = false;
  isMoving = false;
  if (move.joystickName == kLeftJoystick) crossFade("Standing_Aim_Idle");
}

void LeftMovement::setMoving() {
  if (ref_playerController) ref_playerController->is_moving = true;
}

// The step is the stick's value over the divisor, so a smaller divisor moves faster: 0.5 over 10
// is 0.05 units. It is made per move event and is not scaled by frame time.
void LeftMovement::moveBy(engine::Vec3 local, float divisor) {
  // Dividing by 0 would put infinities or NaN into the player's position, so the step is dropped;
  // the warning's key holds the object's name, which keeps it from repeating for each event.
  if (divisor == 0) {
    engine::log::warningOnce("left-movement-divisor:" + name(), "LeftMovement on \"", name(),
                             "\" has a divisor of 0: set min_/max_X_Division and min_/max_Y_Division in the scene");
    return;
  }
  // Space::Self makes the step follow the way the player faces, so the look stick steers the walk.
  if (MainPlayer) MainPlayer->transform().translate(local / divisor, engine::Space::Self);
}

void LeftMovement::crossFade(const char* clip) { crossFadeOn(MainPlayer_animation, clip); }

void LeftMovement::setClipSpeed(const char* clip, float speed) {
  if (engine::ClipPlayer* player = clipPlayerOf(MainPlayer_animation)) player->setSpeed(clip, speed);
}

// --- RightMovement -----------------------------------------------------------------

void RightMovement::Update() { cahngeFieldofView(); }

void RightMovement::On_JoystickMove(const JoystickMove& move) {
  if (move.joystickName != kRightJoystick) return;
  const float dt = engine::Time::deltaTime();
  // The order matters: turns made by others are taken in before this step changes the angles, and
  // the pose is remembered last. Otherwise the component's own turn would look like someone else's
  // at the next event and be added twice.
  followOtherTurns();
  // Called even when x is 0, because the root may still lag behind its target angle and goes on
  // easing towards it.
  turn(move.joystickAxis.x * stickScale_, dt);
  if (move.joystickAxis.y != 0) pitch(move.joystickAxis.y * stickScale_ * pitchSign_, dt);
  rememberPose();
}

void RightMovement::Start() {
  // The options are copied here once; a later change does not reach these two members until Start
  // runs again.
  const PlayerOptions options = playerOptions();
  stickScale_ = options.stickLookScale;
  pitchSign_ = options.invertLook ? -1.0f : 1.0f;
}

void RightMovement::followOtherTurns() {
  if (ref_playerRoot) {
    // The yaw is corrected by the difference, not set to the root's heading, since the root may
    // still be easing. With a target of 30, a root at 20 and an outside turn of 15, the target
    // becomes 45 and the remaining 10 degrees are kept.
    const float turned = yawBetween(leftRoot_, ref_playerRoot->transform().rotation());
    if (turned != 0) playerRt_rotationX = std::clamp(playerRt_rotationX + turned, playerRt_minimumX, playerRt_maximumX);
  }
  // Pitches are written without easing, so here the angle found on the object can be taken over as
  // it is.
  if (ref_Player) rebase(player_rotationY, leftPlayerPitch_, pitchOf(*ref_Player), player_minimumY, player_maximumY);
  if (ref_PlayerCam) rebase(camera_rotationY, leftCameraPitch_, pitchOf(*ref_PlayerCam), camera_minimumY, camera_maximumY);
}

void RightMovement::rememberPose() {
  // Read back from the objects, not taken from the target angles: the root normally has not
  // reached its target yet.
  if (ref_playerRoot) leftRoot_ = ref_playerRoot->transform().rotation();
  if (ref_Player) leftPlayerPitch_ = pitchOf(*ref_Player);
  if (ref_PlayerCam) leftCameraPitch_ = pitchOf(*ref_PlayerCam);
}

void RightMovement::turn(float x, float dt) {
  // A stick at 0.5 with a sensitivity of 100 and a frame of 0.02 seconds adds 1 degree. The angle
  // is kept up to date even when there is no root to turn.
  playerRt_rotationX = std::clamp(playerRt_rotationX + x * playerRt_sensitivityX * dt, playerRt_minimumX, playerRt_maximumX);
  if (!ref_playerRoot) return;
  engine::Transform& root = ref_playerRoot->transform();
  // The target is a pure turn about the vertical axis, so any tilt of the root is eased away as
  // well.
  const engine::Quat target = engine::angleAxis(playerRt_rotationX, engine::axis::up);
  // smoothValue is the share of the remaining turn made per event: 0.5 takes a root at 0 with a
  // target of 10 to 5, then to 7.5. It is not scaled by frame time.
  root.setRotation(towards(root.rotation(), target, smoothValue));
}

void RightMovement::pitch(float y, float dt) {
  // Player and camera keep separate pitch angles with their own sensitivity and limits, so one can
  // stop at its limit while the other goes on.
  player_rotationY = std::clamp(player_rotationY + y * player_sensitivityY * dt, player_minimumY, player_maximumY);
  setPitch(ref_Player, player_rotationY);
  camera_rotationY = std::clamp(camera_rotationY + y * camera_sensitivityY * dt, camera_minimumY, camera_maximumY);
  setPitch(ref_PlayerCam, camera_rotationY);
  if (!ref_shader) return;
  // Judged by the camera's clamped angle, and only when the stick has a vertical part; a pitch
  // changed by other code switches nothing until then.
  if (camera_rotationY > kShaderPitch) ref_shader->changeT();
  else ref_shader->changeO();
}

// One release in three flips the drift.
void RightMovement::On_JoystickMoveEnd(const JoystickMove&) {
  // Two of the six equally likely values flip it. The stick's name is not checked, so letting go
  // of the left stick rolls as well.
  const int roll = engine::Random::rangeInclusive(1, 6);
  if (roll == 2 || roll == 4) is_tail = !is_tail;
}

void RightMovement::cahngeFieldofView() {
  if (!ref_cam) return;
  // With fewer than two values there is no index from 1 up to draw, so the draw below would have
  // an empty range.
  if (ref_Zoomvalues.size() < 2) {
    engine::log::warningOnce("right-movement-zoom:" + name(), "RightMovement on \"", name(),
                             "\" needs at least two ref_Zoomvalues (element 0 is never used): no zoom drift");
    return;
  }
  const int last = static_cast<int>(ref_Zoomvalues.size()) - 1;
  // With the values 0, 0.1 and 0.2 the draw gives 0.1 or 0.2, so a view of 60 goes to 60.1 or 60.2
  // when is_tail is set, and down by as much when it is not. A new draw is made each frame, and
  // the drift keeps its direction until a release flips it or the clamp holds it.
  const float step = ref_Zoomvalues[static_cast<std::size_t>(engine::Random::rangeInclusive(1, last))];
  const float fov = ref_cam->fieldOfView + (is_tail ? step : -step);
  ref_cam->fieldOfView = std::clamp(fov, kMinFieldOfView, kMaxFieldOfView);
}

// --- Player_Rotation ---------------------------------------------------------------

void Player_Rotation::On_JoystickMoveEnd(const JoystickMove& move) {
  // Asks for the same idle clip that LeftMovement asks for when the left stick is let go.
  if (move.joystickName == kRightJoystick) crossFadeOn(MainPlayer_animation, "Standing_Aim_Idle");
}
