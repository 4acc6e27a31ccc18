// The player's movement and look controls: the movement bands and their
// asymmetries, what a release clears, turning, pitching, the material
// switch and the zoom drift; and the battle scene's joysticks under the HUD.

#include "actors/movement_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actors/player_controller.h"
#include "actors/shader_change.h"
#include "battle/tutorial_game.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/device/screen.h"
#include "support/game_fixture.h"

namespace {

using engine::Vec3;
using engine::input::JoystickMove;

// These build joystick events by hand, so a test can call a handler directly, with no Joystick and
// no frame in between. The first field is the joystick's name, which the handlers check to decide
// whether the event is theirs.
JoystickMove leftAt(float x, float y) { return {kLeftJoystick, {x, y}}; }
JoystickMove rightAt(float x, float y) { return {kRightJoystick, {x, y}}; }

// The tolerance absorbs the rounding of a rig turned by 90 degrees, yet is far finer than the
// closest steps the tests tell apart, such as 0.02 and 0.01875. The text in what names the failing
// row.
void expectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The rig as the battle scene builds it: a root that is moved and turned,
// a camera that is pitched, a body that plays the clips.
class ControlsTest : public GameTest {
 protected:
  ControlsTest() {
    root.transform().setEulerAngles({0, 90, 0});  // forward is world +x: moves are in the rig's own axes
    camera.transform().setParent(&root.transform(), false);
    body.transform().setParent(&camera.transform(), false);
    auto& clips = body.addComponent<engine::ClipPlayer>();
    clips.clips = {"Standing_Aim_Idle", "Crouch_Forward_Aim", "Run_Forward_Aim", "Crouch_Backwad_Aim",
                   "Run_Backward_Weapon", "Run_Left_Aim0", "Run_Left_Aim", "Run_Right_Aim0", "Run_Right_Aim"};
    clips.defaultClip = "Standing_Aim_Idle";
    player = &root.addComponent<Player_Controller>();

    left = &root.addComponent<LeftMovement>();
    left->ref_playerController = player;
    left->MainPlayer = &root;
    left->MainPlayer_animation = &body;
    // An axis inside min and max is the slow band, beyond max the fast one, each with its own
    // divisor. The divisors differ so that the distance shows which band ran: y = 0.7 gives 0.035
    // when divided by 20 but would give 0.07 if divided by 10.
    left->min_TreshHold = 0.2f;
    left->max_TreshHold = 0.7f;
    left->min_XThreshHold = 0.25f;
    left->max_XThreshHold = 0.75f;
    left->min_Y_Division = 10;
    left->max_Y_Division = 20;
    left->min_X_Division = 30;
    left->max_X_Division = 40;

    cam = &camera.addComponent<engine::Camera>();
    right = &root.addComponent<RightMovement>();
    right->ref_cam = cam;
    right->ref_PlayerCam = &camera;
    right->ref_Player = &body;
    right->ref_playerRoot = &root;
    // With 1 the whole turn is applied in the event itself, so a test can compare angles at once.
    // The smoothing test lowers it to 0.5.
    right->smoothValue = 1;
    right->ref_Zoomvalues = {0, 0};  // no drift unless a test asks

    rotation = &root.addComponent<Player_Rotation>();
    rotation->MainPlayer_animation = &body;
    // This frame also leaves 0.125 s as the current frame time. Tests that call a look handler
    // without running a frame of their own get their degrees per event from it.
    frame(kDt);  // Start: the idle clip plays
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame(kDt);
  }
  std::string clip() const { return body.getComponent<engine::ClipPlayer>()->currentClip(); }
  float clipSpeed(const char* name) const { return body.getComponent<engine::ClipPlayer>()->speed(name); }
  void resetPosition() { root.transform().setPosition({0, 0, 0}); }
  Vec3 position() const { return root.transform().position(); }

  // With 1/8 s, products such as 112 * 0.125 = 14 come out exact, which the test of the pitch
  // limit at exactly 14 depends on.
  static constexpr double kDt = 0.125;  // exact in binary
  // The objects are made by member initializers, which run after the GameTest base is built and
  // before the constructor's body, so the body can already attach components to them.
  engine::GameObject& root = make("Player_Controller");
  engine::GameObject& camera = make("Camera");
  engine::GameObject& body = make("Body");
  Player_Controller* player = nullptr;
  LeftMovement* left = nullptr;
  RightMovement* right = nullptr;
  Player_Rotation* rotation = nullptr;
  engine::Camera* cam = nullptr;
};

// Positions are in world axes: the rig faces +x, so its forward is +x and
// its right is -z.
TEST_F(ControlsTest, LeftJoystickBandsMoveAndPickTheClip) {
  // One row is one move event from rest: the axes, the world displacement it causes, the clip it
  // leaves playing and the value expected in both moving flags.
  struct Case {
    float x, y;
    Vec3 moved;
    const char* clip;
    bool moving;
  };
  const Case cases[] = {
      {0, 0.2f, {0, 0, 0}, "Standing_Aim_Idle", false},            // on the crouch band's lower edge
      {0.25f, -0.2f, {0, 0, 0}, "Standing_Aim_Idle", false},       // both lower edges
      {0, 0.5f, {0.05f, 0, 0}, "Crouch_Forward_Aim", true},        // 0.5 / min_Y_Division
      {0, 0.7f, {0.035f, 0, 0}, "Run_Forward_Aim", true},          // y = max_TreshHold runs forward
      {0, 1, {0.05f, 0, 0}, "Run_Forward_Aim", true},              // 1 / max_Y_Division
      {0, -0.5f, {-0.05f, 0, 0}, "Crouch_Backwad_Aim", true},
      {0, -0.7f, {0, 0, 0}, "Standing_Aim_Idle", false},           // y = -max_TreshHold moves nothing
      {0, -0.9f, {-0.045f, 0, 0}, "Run_Backward_Weapon", true},
      {0.6f, 0, {0, 0, -0.02f}, "Run_Left_Aim0", true},            // positive x: the "Left" clips
      {0.75f, 0, {0, 0, -0.01875f}, "Run_Left_Aim", true},         // x = max_XThreshHold runs
      {-0.6f, 0, {0, 0, 0.02f}, "Run_Right_Aim0", true},
      {-0.75f, 0, {0, 0, 0}, "Standing_Aim_Idle", false},          // x = -max_XThreshHold moves nothing
      {-0.9f, 0, {0, 0, 0.0225f}, "Run_Right_Aim", true},
      {0.6f, 1, {0.05f, 0, -0.02f}, "Run_Left_Aim0", true},        // both moves; the sideways clip shows
  };
  // Each row starts from the origin and from a left release. The release matters because a move in
  // no band leaves the flags alone: without it the row y = -0.7 would still read true from the row
  // y = -0.5 before it.
  for (const Case& c : cases) {
    const std::string what = "x " + std::to_string(c.x) + ", y " + std::to_string(c.y);
    resetPosition();
    left->On_JoystickMoveEnd(leftAt(0, 0));
    frame(kDt);
    left->On_JoystickMove(leftAt(c.x, c.y));
    // The position is checked straight after the event, with no frame run. The step is the axis
    // divided by the band's divisor and holds no frame time: y = 0.5 moves 0.5 / 10 = 0.05,
    // although the frame is 0.125 s long.
    expectNear(position(), c.moved, what);
    EXPECT_EQ(clip(), c.clip) << what;
    EXPECT_EQ(player->is_moving, c.moving) << what;
    EXPECT_EQ(left->isMoving, c.moving) << what;
  }
  // The speed is read by clip name, so the clip need not be playing: after the last row only
  // Run_Left_Aim0 is current, and Run_Right_Aim0 can still be checked.
  EXPECT_FLOAT_EQ(clipSpeed("Run_Left_Aim0"), 0.6f);
  EXPECT_FLOAT_EQ(clipSpeed("Run_Right_Aim0"), 0.6f);
}

TEST_F(ControlsTest, AMoveInNoBandLeavesIsMovingAsItWas) {
  left->On_JoystickMove(leftAt(0, 1));
  ASSERT_TRUE(player->is_moving);
  // 0.1 is below both lower edges, 0.2 for y and 0.25 for x, so neither axis selects a band and
  // nothing writes the flags.
  left->On_JoystickMove(leftAt(0.1f, 0.1f));
  EXPECT_TRUE(player->is_moving);
  EXPECT_TRUE(left->isMoving);
}

TEST_F(ControlsTest, OnlyTheLeftJoystickMoves) {
  left->On_JoystickMove(rightAt(0, 1));
  expectNear(position(), {0, 0, 0}, "right joystick");
  EXPECT_FALSE(player->is_moving);
}

// A release handles the two joysticks differently: the flags are cleared for either one, the idle
// clip is played for the left one alone. The flags therefore drop while the player still walks,
// until the next left move event sets them again.
TEST_F(ControlsTest, ReleasingTheRightJoystickClearsIsMovingWhileTheLeftIsHeld) {
  left->On_JoystickMove(leftAt(0, 1));
  frame(kDt);
  left->On_JoystickMoveEnd(rightAt(0, 0));
  EXPECT_FALSE(player->is_moving);
  EXPECT_FALSE(left->isMoving);
  EXPECT_EQ(clip(), "Run_Forward_Aim") << "only the left release returns to idle";
  left->On_JoystickMove(leftAt(0, 1));
  EXPECT_TRUE(player->is_moving);
  EXPECT_TRUE(left->isMoving);
  left->On_JoystickMoveEnd(leftAt(0, 0));
  EXPECT_EQ(clip(), "Standing_Aim_Idle");
}

TEST_F(ControlsTest, TurningIsClampedAt360AndDoesNotWrap) {
  root.transform().setEulerAngles({0, 0, 0});
  right->playerRt_sensitivityX = 1000;  // 125 degrees per event at full axis
  // The sum goes 125, 250, then 375 cut to 360, where it stays for the last two events.
  for (int i = 0; i < 5; ++i) right->On_JoystickMove(rightAt(1, 0));
  EXPECT_FLOAT_EQ(right->playerRt_rotationX, 360);
  right->On_JoystickMove(rightAt(-1, 0));
  // The limit is applied to the stored angle itself, so one event back gives 360 - 125 = 235. A
  // stored sum of 625 would have given 500 and still shown the limit.
  EXPECT_FLOAT_EQ(right->playerRt_rotationX, 235) << "no wind-up past the limit";
  // Ten more events would reach 235 - 1250 = -1015, so the lower limit holds too.
  for (int i = 0; i < 10; ++i) right->On_JoystickMove(rightAt(-1, 0));
  EXPECT_FLOAT_EQ(right->playerRt_rotationX, -360);
}

TEST_F(ControlsTest, TurningIsScaledByFrameTimeAndSmoothed) {
  right->playerRt_sensitivityX = 240;
  right->smoothValue = 0.5f;
  // The fixture faces the rig along +x at 90 degrees, and the controller carries on from the
  // root's real yaw, so the root is set to 0 to make 15 the expected sum.
  root.transform().setEulerAngles({0, 0, 0});
  right->On_JoystickMove(rightAt(0.5f, 0));  // 0.5 * 240 * 0.125 = 15 degrees, half of it applied
  // playerRt_rotationX holds the full target angle; smoothing affects only how much of it reaches
  // the transform in one event.
  EXPECT_FLOAT_EQ(right->playerRt_rotationX, 15);
  // For a turn about y alone the quaternion has y = sin(a/2) and w = cos(a/2), so twice their arc
  // tangent gives back the angle a.
  const float yaw = glm::degrees(2 * std::atan2(root.transform().rotation().y, root.transform().rotation().w));
  EXPECT_NEAR(yaw, 7.5f, 0.1f);
}

// The touch look (or the autoplay bot) turns the root and pitches the
// camera too: the joystick carries on from there.
TEST_F(ControlsTest, TheRightJoystickCarriesOnFromAnotherControllersTurnAndPitch) {
  auto& shader = root.addComponent<Shader_change>();
  right->ref_shader = &shader;
  for (int i = 0; i < 6; ++i) shader.ref_mat.push_back(engine::makeMaterial("Standard"));
  right->ref_Player = &camera;  // as in the battle scene: the body hangs under the camera
  right->playerRt_sensitivityX = 80;  // 10 degrees per event at full axis
  // ref_Player and ref_PlayerCam are now the same object, so both pitches are meant for one
  // transform; equal sensitivities keep them in agreement.
  right->camera_sensitivityY = right->player_sensitivityY = 16;  // 2 degrees per event

  root.transform().setEulerAngles({0, 40, 0});  // someone else turned it
  camera.transform().setLocalEulerAngles({30, 0, 0});  // and pitched the view down
  right->On_JoystickMove(rightAt(1, 1));
  EXPECT_NEAR(right->playerRt_rotationX, 50, 1e-3f) << "40 from the other turn, 10 of its own";
  EXPECT_NEAR(root.transform().eulerAngles().y, 50, 1e-2f);
  EXPECT_NEAR(right->camera_rotationY, 32, 1e-3f);
  // The pitch of 32 is above 14 and selects changeT, which picks element 5 for the gun. Counting
  // only the joystick's own 2 degrees would have selected changeO.
  EXPECT_EQ(shader.ref_matGun, shader.ref_mat[5]) << "the materials follow the real pitch";

  // The second event adds 10 to 50 and no more, so the 40 degrees taken over before are not
  // counted twice. With y at 0 the pitch stays at 32.
  right->On_JoystickMove(rightAt(1, 0));
  EXPECT_NEAR(right->playerRt_rotationX, 60, 1e-3f) << "its own turns alone from then on";
  EXPECT_NEAR(right->camera_rotationY, 32, 1e-3f);
}

TEST_F(ControlsTest, ARightMoveWithYZeroTurnsWithoutPitchOrMaterials) {
  auto& shader = root.addComponent<Shader_change>();
  right->ref_shader = &shader;
  // The list is complete, so a ref_matGun that is still null means that no switch ran, not that
  // one gave up for want of materials.
  shader.ref_mat.assign(6, engine::makeMaterial("Standard"));
  right->On_JoystickMove(rightAt(0.5f, 0));
  EXPECT_NE(right->playerRt_rotationX, 0);
  EXPECT_EQ(right->camera_rotationY, 0);
  EXPECT_EQ(right->player_rotationY, 0);
  EXPECT_EQ(shader.ref_matGun, nullptr) << "neither changeT nor changeO ran";
}

TEST_F(ControlsTest, PitchIsClampedAndACameraPitchOfExactly14SelectsChangeO) {
  // The materials go to the renderers under rend in child order, so Sleeve must be made before
  // Hand: changeO gives them elements 2 and 3, changeT elements 0 and 1. The gun's renderer sits
  // on rend_gun itself and takes element 4 or 5.
  auto& arms = make("Arms", &body);
  auto& sleeve = make("Sleeve", &arms).addComponent<engine::MeshRenderer>();
  auto& hand = make("Hand", &arms).addComponent<engine::MeshRenderer>();
  auto& gun = make("Gun", &body).addComponent<engine::MeshRenderer>();
  auto& shader = root.addComponent<Shader_change>();
  shader.rend = &arms;
  shader.rend_gun = &gun.gameObject();
  for (int i = 0; i < 6; ++i) shader.ref_mat.push_back(engine::makeMaterial("m" + std::to_string(i)));
  right->ref_shader = &shader;

  right->camera_sensitivityY = 112;  // exactly 14 degrees in one event of 1/8 s
  right->player_sensitivityY = 112;
  right->On_JoystickMove(rightAt(0, 1));
  EXPECT_FLOAT_EQ(right->camera_rotationY, 14);
  EXPECT_EQ(sleeve.material, shader.ref_mat[2]) << "changeO at exactly 14";
  EXPECT_EQ(hand.material, shader.ref_mat[3]);
  EXPECT_EQ(gun.material, shader.ref_mat[4]);

  // This adds 0.01 * 112 * 0.125 = 0.14 degrees, just enough to pass 14 and change the set.
  right->On_JoystickMove(rightAt(0, 0.01f));
  EXPECT_GT(right->camera_rotationY, 14);
  EXPECT_EQ(sleeve.material, shader.ref_mat[0]) << "changeT above 14";
  EXPECT_EQ(hand.material, shader.ref_mat[1]);
  EXPECT_EQ(gun.material, shader.ref_mat[5]);
  EXPECT_EQ(shader.ref_matGun, shader.ref_mat[5]);

  for (int i = 0; i < 10; ++i) right->On_JoystickMove(rightAt(0, 1));
  EXPECT_FLOAT_EQ(right->camera_rotationY, 60);
  EXPECT_FLOAT_EQ(right->player_rotationY, 60);
  const Vec3 angles = camera.transform().localEulerAngles();
  EXPECT_NEAR(angles.x, 60, 1e-3f) << "positive pitch about x looks down";
  // From 60 down to -60 takes 120 degrees, about nine events of 14; the rest push against the
  // lower limit.
  for (int i = 0; i < 80; ++i) right->On_JoystickMove(rightAt(0, -1));
  EXPECT_FLOAT_EQ(right->camera_rotationY, -60);
  EXPECT_FLOAT_EQ(right->player_rotationY, -60);
}

TEST_F(ControlsTest, TooFewMaterialsLeaveTheRenderersAlone) {
  auto& gun = make("Gun", &body).addComponent<engine::MeshRenderer>();
  const engine::MaterialRef before = gun.material;
  auto& shader = root.addComponent<Shader_change>();
  shader.rend_gun = &gun.gameObject();
  // One short of the six needed, since changeT uses index 5. The switch must then log and change
  // nothing, rather than read past the end.
  shader.ref_mat.assign(5, engine::makeMaterial("Standard"));
  shader.changeT();
  EXPECT_EQ(gun.material, before);
  EXPECT_NE(engine::log::captured().find("needs 6"), std::string::npos);
}

TEST_F(ControlsTest, TheZoomDriftsEveryFrameAndStaysWithin30And50) {
  // Elements 1 and 2 are equal, so the step is 2 whichever of them is used. It is taken per frame
  // and not scaled by the 0.125 s: one frame goes from 45 to 43.
  right->ref_Zoomvalues = {100, 2, 2};  // element 0 would jump out of range if it were used
  cam->fieldOfView = 45;
  frame(kDt);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 43) << "narrows while is_tail is false";
  frames(20);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
  // The flag reverses the drift: 30 + 2 = 32, and twenty more steps would reach 72, so the field
  // of view stops at 50.
  right->is_tail = true;
  frame(kDt);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 32);
  frames(20);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
}

TEST_F(ControlsTest, WithOneZoomValueTheFieldOfViewIsLeftAlone) {
  // Element 0 is not used as a step, so a list of one leaves nothing to drift by; the problem is
  // logged instead.
  right->ref_Zoomvalues = {3};
  cam->fieldOfView = 45;
  frame(kDt);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
  EXPECT_NE(engine::log::captured().find("at least two ref_Zoomvalues"), std::string::npos);
}

TEST_F(ControlsTest, AboutOneReleaseInThreeFlipsTheZoomDrift) {
  // A fixed seed makes the count repeatable. One flip in three over 3000 releases is 1000, with a
  // standard deviation of about 26, so the tolerance of 100 leaves ample room without accepting
  // one in two or one in four.
  engine::Random::seed(7);
  int flips = 0;
  for (int i = 0; i < 3000; ++i) {
    const bool before = right->is_tail;
    right->On_JoystickMoveEnd(i % 2 ? leftAt(0, 0) : rightAt(0, 0));  // either joystick
    flips += right->is_tail != before;
  }
  EXPECT_NEAR(flips, 1000, 100);
}

// Player_Rotation and LeftMovement drive the same ClipPlayer. No left release is sent here, so the
// right release alone puts the body in idle while the left joystick still counts as held.
TEST_F(ControlsTest, ReleasingTheRightJoystickReturnsTheBodyToIdle) {
  left->On_JoystickMove(leftAt(0, 1));
  ASSERT_EQ(clip(), "Run_Forward_Aim");
  rotation->On_JoystickMoveEnd(leftAt(0, 0));
  EXPECT_EQ(clip(), "Run_Forward_Aim") << "not for the left joystick";
  rotation->On_JoystickMoveEnd(rightAt(0, 0));
  EXPECT_EQ(clip(), "Standing_Aim_Idle");
}

// Through the joystick package: the keys the autoplay bot may press reach
// the controls while they are enabled, and not once they are disabled.
TEST_F(ControlsTest, TheControlsHearTheJoysticksWhileEnabled) {
  auto& stick = make(kLeftJoystick).addComponent<engine::input::Joystick>();
  stick.keys = engine::input::JoystickKeys::Wasd;
  stick.stick = engine::input::JoystickStick::Left;
  auto& input = *engine::input::Input::current();
  input.setKey(engine::input::Key::W, true);
  frames(4);
  EXPECT_GT(position().x, 0.1f) << "W runs forward";
  EXPECT_TRUE(left->isMoving);
  // The key is let go and the stick pushed with no frame in between, so the joystick goes from one
  // source to the other without seeing a moment of rest.
  input.setKey(engine::input::Key::W, false);
  input.setAxis(engine::input::Axis::LeftY, 1);
  frames(2);
  EXPECT_TRUE(left->isMoving) << "the stick takes over";
  input.setAxis(engine::input::Axis::LeftY, 0);
  frame(kDt);
  EXPECT_FALSE(left->isMoving) << "released";

  left->setEnabled(false);
  resetPosition();
  input.setKey(engine::input::Key::W, true);
  frames(4);
  expectNear(position(), {0, 0, 0}, "a disabled LeftMovement hears nothing");
  // W is still down from before, so enabling the component is enough: it hears the held joystick
  // within one frame, without a new press.
  left->setEnabled(true);
  frame(kDt);
  EXPECT_GT(position().x, 0) << "subscribed again";
}

}  // namespace

namespace {

// The battle scene as generated: the keys the autoplay bot presses reach
// the left joystick once the battle shows the joysticks, and walking plays
// footsteps.
class BattleSceneControlsTest : public GameTest {};

TEST_F(BattleSceneControlsTest, KeyWAndTheLeftStickWalkThePlayerAndPlayFootsteps) {
  ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
  frame();
  engine::Transform* joysticks = engine::GameObject::find("Canvas")->transform().find("Joysticks");
  ASSERT_NE(joysticks, nullptr);
  joysticks->gameObject().setActive(true);  // as set_basic_Stuff does
  engine::GameObject* rig = engine::GameObject::find("Player_Controller");
  ASSERT_NE(rig, nullptr);
  auto* feet = rig->transform().find("Feet")->gameObject().getComponent<engine::AudioSource>();
  const Vec3 start = rig->transform().position();

  auto& input = *engine::input::Input::current();
  input.setKey(engine::input::Key::W, true);
  // A step per event holds no frame time, so the distance depends on the frame rate. The bound
  // below fits 60 frames in one second; another step length would need another bound.
  run(1.0, 1.0 / 60);
  const Vec3 walked = rig->transform().position() - start;
  EXPECT_GT(glm::length(walked), 2.5f) << "a full stick runs at about 3.3 units/s";
  EXPECT_TRUE(rig->getComponent<LeftMovement>()->isMoving);
  // Steps fall at 0.34 s and 0.68 s; the third would come at 1.02 s, after this run. The first one
  // waits a whole interval, otherwise there would be three.
  EXPECT_EQ(feet->playedClips().size(), 2u) << "a step every 0.34 s";
  input.setKey(engine::input::Key::W, false);
  frame();
  EXPECT_FALSE(rig->getComponent<LeftMovement>()->isMoving);

  input.setAxis(engine::input::Axis::LeftY, -1);
  run(0.5, 1.0 / 60);
  EXPECT_LT(glm::length(rig->transform().position() - start), glm::length(walked)) << "the stick walks it back";
}

// Fingers on the battle's HUD at the headless screen size: the fire button
// keeps its finger, the free parts of the lower screen feed the joysticks.
TEST_F(BattleSceneControlsTest, FingersOnTheHudNeverMoveAJoystickFingersBesideThemDo) {
  engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
  ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
  run(0.5, 1.0 / 60);
  // The joysticks are shown only once the tutorials are out of the way, and the half second after
  // this gives the battle time to do so.
  engine::GameObject::find("Tutorial")->getComponent<Tutorial_Game>()->skipTutorials();
  run(0.5, 1.0 / 60);
  auto* left = engine::GameObject::find(kLeftJoystick)->getComponent<engine::input::Joystick>();
  auto* right = engine::GameObject::find(kRightJoystick)->getComponent<engine::input::Joystick>();
  ASSERT_TRUE(left->isActiveAndEnabled()) << "the battle shows the joysticks";
  engine::GameObject* rig = engine::GameObject::find("Player_Controller");
  const Vec3 start = rig->transform().position();
  const float yaw = rig->transform().eulerAngles().y;

  auto& input = *engine::input::Input::current();
  // Touches are in pixels, with y growing downwards, which is why the screen size is fixed first.
  // Finger 1 stays down until the end, so the joysticks have to follow their own fingers beside
  // it.
  input.touchDown(1, {1150, 590});  // the fire button
  input.touchDown(2, {250, 550});   // lower left, free
  input.touchDown(3, {800, 420});   // lower right, free
  // The fingers need a frame at their starting points so that each gets its owner before it moves;
  // the moves after it are then drags from there, 100 pixels up for walking and 100 to the right
  // for turning.
  frame(1.0 / 60);
  EXPECT_EQ(input.touch(1)->owner, engine::input::Owner::Ui);
  input.touchMove(2, {250, 450});
  input.touchMove(3, {900, 420});
  run(0.5, 1.0 / 60);
  EXPECT_TRUE(left->held());
  EXPECT_TRUE(right->held());
  // Half a second at about 3.3 units/s is roughly 1.65 units, so 1.0 allows for a slow start but
  // not for a joystick that lost its finger.
  EXPECT_GT(glm::length(rig->transform().position() - start), 1.0f) << "the left finger walks";
  EXPECT_NE(rig->transform().eulerAngles().y, yaw) << "the right finger turns";
  input.touchUp(2, {250, 450});
  input.touchUp(3, {900, 420});
  input.touchUp(1, {1150, 590});
  run(0.1, 1.0 / 60);
  EXPECT_FALSE(left->held());
  EXPECT_FALSE(rig->getComponent<LeftMovement>()->isMoving);
}

}  // namespace
