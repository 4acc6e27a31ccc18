#pragma once
// The player's two on-screen joysticks turned into movement and look.
// "Move_Turn_Joystick_Left" moves the player and picks the body clip;
// "Move_Turn_Joystick_Right" turns and pitches the view. Every component
// here hears both joysticks and checks the name first.
//
// Moving is a fixed fraction of the axis per move event (not scaled by
// frame time); turning and pitching are scaled by frame time.

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/joystick.h"
#include "platform/scene/component.h"

class Player_Controller;
class Shader_change;

namespace engine {
class Camera;
}

inline constexpr const char* kLeftJoystick = "Move_Turn_Joystick_Left";
inline constexpr const char* kRightJoystick = "Move_Turn_Joystick_Right";

// Subscribes the two handlers to the joystick events while enabled, and
// removes them when disabled or destroyed.
class JoystickListener : public engine::Component {
  ENGINE_COMPONENT(JoystickListener, engine::Component)

  virtual void On_JoystickMove(const engine::input::JoystickMove& move) {}
  virtual void On_JoystickMoveEnd(const engine::input::JoystickMove& move) {}

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void unsubscribe();
};

// Moves the player forward, backward and sideways by bands of the left
// joystick's axes. The bands assume 0 < min_TreshHold < max_TreshHold and
// 0 < min_XThreshHold < max_XThreshHold.
class LeftMovement : public JoystickListener {
  ENGINE_COMPONENT(LeftMovement, JoystickListener)

  engine::Ref<Player_Controller> ref_playerController;  // its is_moving is written here
  engine::Ref<engine::GameObject> MainPlayer;            // moved in its own axes
  engine::Ref<engine::GameObject> MainPlayer_animation;  // its ClipPlayer plays the body clips
  float min_TreshHold = 0;    // y: lower bound of the crouch bands
  float max_TreshHold = 0;    // y: crouch band | run band
  float min_XThreshHold = 0;  // x: lower bound of the sideways walk bands
  float max_XThreshHold = 0;  // x: walk band | run band
  float min_X_Division = 0;   // x divisor, walk band: scene units per event = x / this (0: no move)
  float max_X_Division = 0;   // x divisor, run band
  float min_Y_Division = 0;   // y divisor, crouch bands
  float max_Y_Division = 0;   // y divisor, run bands
  engine::Vec3 moveDirection{0, 0, 1};   // unused
  engine::Vec3 moveDirectionX{1, 0, 0};  // unused
  float speed = 0;                       // unused
  float max_X = 0;                       // the last x heard; unused
  float max_Y = 0;                       // unused
  bool isMoving = false;  // the left joystick moves the player: footsteps play

  void On_JoystickMove(const engine::input::JoystickMove& move) override;
  void On_JoystickMoveEnd(const engine::input::JoystickMove& move) override;

 private:
  void moveForwardOrBack(float y);
  void moveSideways(float x);
  void setMoving();
  void moveBy(engine::Vec3 local, float divisor);
  void crossFade(const char* clip);
  void setClipSpeed(const char* clip, float speed);
};

// Turns the player root by the right joystick's x, pitches body and camera
// by its y, switches the arm materials by camera pitch, and drifts the
// camera's field of view every frame. When something else turned the root
// or pitched the view since its last move, the accumulated angles take that
// in first, so the view carries on from where it is instead of snapping
// back to the joystick's own angles.
class RightMovement : public JoystickListener {
  ENGINE_COMPONENT(RightMovement, JoystickListener)

  std::vector<float> ref_Zoomvalues;   // degrees per frame; element 0 unused, so at least two
  engine::Ref<engine::Camera> ref_cam;  // its field of view drifts
  engine::Ref<Shader_change> ref_shader;
  engine::Ref<engine::GameObject> ref_PlayerCam;   // pitched: camera_rotationY
  engine::Ref<engine::GameObject> ref_Player;      // pitched: player_rotationY
  engine::Ref<engine::GameObject> ref_playerRoot;  // turned: playerRt_rotationX
  float smoothValue = 0;  // 0..1: share of the remaining turn applied per move event

  float player_sensitivityY = 15;  // degrees per second at full axis
  float player_minimumX = -360, player_maximumX = 360;  // unused
  float player_minimumY = -60, player_maximumY = 60;    // body pitch limits, degrees
  float camera_sensitivityY = 15;
  float camera_minimumX = -360, camera_maximumX = 360;  // unused
  float camera_minimumY = -60, camera_maximumY = 60;    // camera pitch limits, degrees
  float playerRt_sensitivityX = 15;  // turn speed, degrees per second at full axis
  float playerRt_minimumX = -360, playerRt_maximumX = 360;  // turn limits, degrees; no wrap
  float playerRt_minimumY = -60, playerRt_maximumY = 60;    // unused
  float playerRt_rotationY = 0;  // unused
  float playerRt_rotationX = 0;  // accumulated turn, degrees
  float player_rotationY = 0;    // accumulated body pitch, degrees (positive looks down)
  float player_rotationX = 0;    // unused
  float camera_rotationY = 0;    // accumulated camera pitch, degrees (positive looks down)
  float camera_rotationX = 0;    // unused
  engine::Vec2 palyerDirection{0, 0};  // unused

  // Fields shared with LeftMovement in the scene data; nothing here reads them.
  engine::Ref<Player_Controller> ref_playerController;
  engine::Ref<engine::GameObject> MainPlayer;
  engine::Ref<engine::GameObject> MainPlayer_animation;
  float min_TreshHold = 0, max_TreshHold = 0, min_XThreshHold = 0, max_XThreshHold = 0;
  float min_X_Division = 0, max_X_Division = 0, min_Y_Division = 0, max_Y_Division = 0;
  engine::Vec3 moveDirection{0, 0, 1};
  engine::Vec3 moveDirectionX{1, 0, 0};
  float speed = 0;
  bool canZoom = false;
  float total_Time = 2;
  float max_X = 0, max_Y = 0;
  bool isMoving = false;

  bool is_tail = false;  // zoom drift: true widens the view toward 50, false narrows it toward 30

  static constexpr float kShaderPitch = 14;  // camera pitch above which the "T" materials show
  static constexpr float kMinFieldOfView = 30, kMaxFieldOfView = 50;  // degrees

  void Start() override;  // takes the player's stick look options
  void Update() override;
  void On_JoystickMove(const engine::input::JoystickMove& move) override;
  void On_JoystickMoveEnd(const engine::input::JoystickMove& move) override;
  void cahngeFieldofView();

 private:
  void followOtherTurns();
  void turn(float x, float dt);
  void pitch(float y, float dt);
  void rememberPose();

  // What this component last left on the transforms (at first: what its
  // angles of 0 describe), to tell another controller's turn or pitch (the
  // touch look, the autoplay bot) from its own.
  engine::Quat leftRoot_{1, 0, 0, 0};
  float stickScale_ = 1;  // the player's stick look sensitivity, times the axes
  float pitchSign_ = 1;   // -1: inverted look
  float leftPlayerPitch_ = 0, leftCameraPitch_ = 0;  // degrees
};

// Returns the body to its aiming idle clip when the right joystick is let go.
class Player_Rotation : public JoystickListener {
  ENGINE_COMPONENT(Player_Rotation, JoystickListener)

  engine::Ref<engine::GameObject> MainPlayer;  // unused
  engine::Ref<engine::GameObject> MainPlayer_animation;

  void On_JoystickMoveEnd(const engine::input::JoystickMove& move) override;
};
