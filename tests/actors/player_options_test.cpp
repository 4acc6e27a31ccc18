// The player's options in a battle: fixed or floating sticks, their size
// and dead zone, the look's sensitivity and inversion for the finger and
// the right stick, auto-fire, aim assist and reduced motion. Each is set
// in the store before the battle's components first run, as the controls
// screen leaves it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actors/aim_assist.h"
#include "actors/auto_fire.h"
#include "actors/damage_feedback.h"
#include "actors/enemy_controller.h"
#include "actors/gunman.h"
#include "actors/movement_controls.h"
#include "actors/stick_options.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "platform/weapons/first_person_kit.h"
#include "kill_fixture.h"
#include "support/world_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::input::Input;
using engine::input::Joystick;

constexpr float kHeight = engine::Screen::kDefaultHeight;

// --- the sticks -------------------------------------------------------------------------------

class StickOptionsTest : public GameTest {
 protected:
  StickOptionsTest() { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  // The left stick as the battle scene has it, with the stored options taken.
  Joystick& stick() {
    GameObject& o = make(kLeftJoystick);
    o.setActive(false);
    auto& j = o.addComponent<Joystick>();
    j.regionMin = {0, 0.3f};
    j.regionMax = {0.5f, 1};
    j.restOffset = {0.24f, 0.26f};
    j.radius = 0.13f;
    j.deadZone = 0.12f;
    o.addComponent<Stick_Options>();
    o.setActive(true);
    frame();
    return j;
  }
  void freshStore() {
    store = engine::makeMemoryPrefStore();
    engine::Prefs::use(store.get());
  }
  Input& input = *Input::current();
};

TEST_F(StickOptionsTest, AFixedStickStaysAtItsRestPlaceAFloatingOneComesToTheThumb) {
  const Vec2 thumb{200, 450};
  struct Case {
    int fixed;
    bool atThumb;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed);
    engine::Prefs::setInt("JoystickFixed", c.fixed);
    Joystick& j = stick();
    const Vec2 rest = j.view().baseCentre;
    input.touchDown(1, thumb);
    frame();
    input.touchMove(1, thumb + Vec2{0, -30});
    frame();
    EXPECT_TRUE(j.held());
    EXPECT_EQ(j.view().baseCentre, c.atThumb ? thumb : rest);
    input.touchUp(1, thumb);
    frame();
    world.destroy(j.gameObject());
    frame();
  }
}

TEST_F(StickOptionsTest, TheSizeScalesTheRingInsideItsMarginsAndTheDeadZoneHoldsSmallDeflections) {
  struct Case {
    float size, deadZone;  // stored; negative: absent
    float radiusPixels;
    float deflection;  // of the ring's radius, straight up
    bool moves;
  } cases[] = {
      {-1, -1, 0.13f * kHeight, 0.2f, true},    // today's stick
      {1.5f, -1, 0.195f * kHeight, 0.2f, true},
      {-1, 0.4f, 0.13f * kHeight, 0.3f, false},
      {-1, 0.4f, 0.13f * kHeight, 0.5f, true},
      {9, 9, 0.208f * kHeight, 0.4f, false},   // out of range: the largest stick, dead zone 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.deadZone << " " << c.deflection);
    if (c.size >= 0) engine::Prefs::setFloat("JoystickSize", c.size);
    if (c.deadZone >= 0) engine::Prefs::setFloat("JoystickDeadZone", c.deadZone);
    Joystick& j = stick();
    const engine::input::JoystickView rest = j.view();
    EXPECT_NEAR(rest.radius, c.radiusPixels, 0.01f);
    EXPECT_NEAR(rest.baseCentre.x - rest.radius, 0.11f * kHeight, 0.01f) << "the ring keeps its margin from the edge";
    EXPECT_NEAR(kHeight - rest.baseCentre.y - rest.radius, 0.13f * kHeight, 0.01f);
    const Vec2 thumb{200, 450};
    input.touchDown(1, thumb);
    frame();
    input.touchMove(1, thumb + Vec2{0, -c.deflection * c.radiusPixels});
    frame();
    EXPECT_EQ(j.axes().y > 0, c.moves) << j.axes().y;
    input.touchUp(1, thumb);
    frame();
    world.destroy(j.gameObject());
    frame();
    freshStore();
  }
}

// --- the look -----------------------------------------------------------------------------------

class LookOptionsTest : public GameTest {
 protected:
  // A rig: the root turns (yaw), the camera under it pitches.
  void build() {
    root = &make("Player_Controller");
    root->setActive(false);
    camera = &make("Camera", root);
    look = &root->addComponent<engine::TouchLook>();
    look->yawTarget = root;
    look->pitchTarget = camera;
    right = &root->addComponent<RightMovement>();
    right->ref_PlayerCam = camera;
    right->ref_playerRoot = root;
    right->smoothValue = 1;
    right->ref_Zoomvalues = {0, 0};
    root->setActive(true);
    frame(kDt);
  }
  float pitch() const { return std::remainder(camera->transform().localEulerAngles().x, 360.0f); }
  float yaw() const { return std::remainder(root->transform().eulerAngles().y, 360.0f); }

  static constexpr double kDt = 0.125;
  GameObject* root = nullptr;
  GameObject* camera = nullptr;
  engine::TouchLook* look = nullptr;
  RightMovement* right = nullptr;
};

// A drag of 40 pixels right and down turns 0.5 (the stored sensitivity) x
// 0.25 degrees a pixel = 5 degrees each way; the right stick held up for
// 1/8 s pitches 15 x 1/8 = 1.875 degrees (as the game always had it,
// toward positive pitch).
TEST_F(LookOptionsTest, SensitivityScalesTheFingerAndTheStickApartAndInvertFlipsOnlyTheirPitch) {
  struct Case {
    int invert;
    float touchScale, stickScale;
    float yaw, fingerPitch, stickPitch;
  } cases[] = {
      {0, 1, 1, 5, 5, 1.875f},
      {1, 1, 1, 5, -5, -1.875f},
      {0, 2, 1, 10, 10, 1.875f},
      {0, 1, 0.5f, 5, 5, 0.9375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.invert << " " << c.touchScale << " " << c.stickScale);
    engine::Prefs::setInt("InvertLook", c.invert);
    engine::Prefs::setFloat("TouchLookSensitivity", c.touchScale);
    engine::Prefs::setFloat("StickLookSensitivity", c.stickScale);
    build();
    Input& in = *Input::current();
    in.touchDown(5, {600, 200});
    frame(kDt);
    in.touchMove(5, {640, 240});
    frame(kDt);
    in.touchUp(5, {640, 240});
    frame(kDt);
    EXPECT_NEAR(yaw(), c.yaw, 1e-3f);
    EXPECT_NEAR(pitch(), c.fingerPitch, 1e-3f) << "positive looks down";
    const float before = pitch();
    right->On_JoystickMove({kRightJoystick, {0, 1}});
    EXPECT_NEAR(pitch() - before, c.stickPitch, 1e-3f);
    world.destroy(*root);
    frame(kDt);
  }
}

// --- aim help ----------------------------------------------------------------------------------

// A zombie 10 units away at the camera's height, `degrees` to the right of
// where it looks; its body box is what the crosshair's ray hits.
class AimHelpTest : public KillTest {
 protected:
  void build() {
    root = &make("Player_Controller");
    root->setActive(false);
    camera = &make("Camera", root);
    camera->setTag("MainCamera");
    camera->transform().setLocalPosition({0, 0.6f, 0});
    camera->addComponent<engine::Camera>();
    look = &root->addComponent<engine::TouchLook>();
    look->yawTarget = root;
    look->pitchTarget = camera;
    assist = &camera->addComponent<Aim_Assist>();
    assist->look = look;
    fire = &make("FireButton");
    fire->addComponent<engine::ui::Image>();
    auto& button = fire->addComponent<engine::ui::Button>();
    shots = &fire->addComponent<test::Probe>();
    button.onClick.push_back({engine::Ref<GameObject>(fire), "Probe", "Ping", {}});
    autoFire = &camera->addComponent<Auto_Fire>();
    autoFire->fireButton = &button;
    root->setActive(true);
    frame();
    farTarget();
  }
  GameObject& zombieAt(float degrees) {
    GameObject& z = make("MaleZombie(Clone)");
    z.setTag("Enemy");
    const float a = glm::radians(degrees);
    z.transform().setPosition({10 * std::sin(a), 0, 10 * std::cos(a)});
    auto& body = z.addComponent<engine::BoxCollider>();
    body.size = {0.6f, 1.2f, 0.6f};
    body.center = {0, 0.6f, 0};
    z.addComponent<EnemyController>();
    frame();
    return z;
  }
  // Takes the zombie and the rig away for the next case.
  void clear(GameObject& zombie) {
    world.destroy(zombie);
    world.destroy(*root);
    world.destroy(*fire);
    frame();
  }
  int shotsFired() const {
    return static_cast<int>(std::count(test::journal().begin(), test::journal().end(), "FireButton:Ping"));
  }
  // Degrees between where the camera looks and the zombie's body.
  float offAim(GameObject& z) const {
    const Vec2 turn = Aim_Assist::turnToward(camera->transform().position(), camera->transform().forward(),
                                             z.transform().position() + Vec3{0, 0.6f, 0});
    return glm::length(turn);
  }

  GameObject* root = nullptr;
  GameObject* camera = nullptr;
  GameObject* fire = nullptr;
  engine::TouchLook* look = nullptr;
  Aim_Assist* assist = nullptr;
  Auto_Fire* autoFire = nullptr;
  test::Probe* shots = nullptr;
};

TEST_F(AimHelpTest, AutoFireShootsEveryQuarterSecondOnlyWhileTheCrosshairIsOverAnEnemy) {
  struct Case {
    int autoFire;
    float zombieAt;  // degrees off the crosshair
    int minShots, maxShots;  // in one second
  } cases[] = {{1, 0, 4, 5}, {1, 10, 0, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.autoFire << " " << c.zombieAt);
    engine::Prefs::setInt("AutoFire", c.autoFire);
    test::journal().clear();
    build();
    GameObject& z = zombieAt(c.zombieAt);
    run(1.0);
    EXPECT_GE(shotsFired(), c.minShots);
    EXPECT_LE(shotsFired(), c.maxShots);
    clear(z);
  }
}

TEST_F(AimHelpTest, AimAssistSlowsTheLookOverAnEnemyAndPullsTowardOneOnlyWithinItsAngle) {
  struct Case {
    int assist;
    float zombieAt;    // degrees off the crosshair
    float slowdown;    // of the touch look at the first frame
    float offAimAfter; // degrees, after one second
  } cases[] = {
      {1, 0, 0.5f, 0},
      {1, 3, 1, 0},   // pulled on (8 degrees a second), not past it
      {1, -4, 1, 0},
      {1, 8, 1, 8},   // beyond the 5 degrees: left alone
      {0, 3, 1, 3},
      {0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.assist << " " << c.zombieAt);
    engine::Prefs::setInt("AimAssist", c.assist);
    build();
    GameObject& z = zombieAt(c.zombieAt);
    frame();
    EXPECT_FLOAT_EQ(look->slowdown, c.slowdown);
    run(1.0);
    EXPECT_NEAR(offAim(z), c.offAimAfter, 0.05f);
    clear(z);
  }
}

// Gunmen are enemies too: the pull finds a living one, never a dead one.
TEST_F(AimHelpTest, AimAssistPullsTowardALivingGunmanAsTowardAZombie) {
  engine::Prefs::setInt("AimAssist", 1);
  for (const bool alive : {true, false}) {
    SCOPED_TRACE(alive);
    build();
    GameObject& gunman = make("Gunman");
    gunman.transform().setPosition({10 * std::sin(glm::radians(3.0f)), 0, 10 * std::cos(glm::radians(3.0f))});
    auto& body = gunman.addComponent<engine::BoxCollider>();
    body.size = {0.6f, 1.2f, 0.6f};
    body.center = {0, 0.6f, 0};
    gunman.addComponent<Newwwww>().isAlive = alive;
    run(1.0);
    EXPECT_NEAR(offAim(gunman), alive ? 0 : 3, 0.05f);
    clear(gunman);
  }
}

TEST(AimAssistTurn, IsTheYawAndPitchFromTheViewToThePoint) {
  struct Case {
    Vec3 forward, target;
    Vec2 turn;
  } cases[] = {
      {{0, 0, 1}, {0, 0, 10}, {0, 0}},
      {{0, 0, 1}, {10, 0, 10}, {45, 0}},
      {{0, 0, 1}, {0, -10, 10}, {0, 45}},      // below: pitch down is positive
      {{0, 0, -1}, {-0.1f, 0, -10}, {0.573f, 0}},  // across the wrap at 180 degrees
  };
  for (const Case& c : cases) {
    const Vec2 turn = Aim_Assist::turnToward({0, 0, 0}, c.forward, c.target);
    EXPECT_NEAR(turn.x, c.turn.x, 1e-2f);
    EXPECT_NEAR(turn.y, c.turn.y, 1e-2f);
  }
}

// --- reduced motion ---------------------------------------------------------------------------

TEST_F(GameTest, ReducedMotionKeepsTheHitsSplashOffTheScreen) {
  struct Case {
    int reduced;
    float minAlpha, maxAlpha;  // one second after a hit
  } cases[] = {{0, 0.1f, 0.5f}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reduced);
    engine::Prefs::setInt("ReducedMotion", c.reduced);
    GameObject& splash = make("DamageSplash");
    splash.setActive(false);
    auto& image = splash.addComponent<engine::ui::Image>();
    image.color = {0.8f, 0, 0, 0.6f};
    splash.addComponent<DamageSplash>().rf_imgs = {engine::Ref<GameObject>(&splash)};
    splash.setActive(true);
    run(1.0);
    EXPECT_GE(image.alpha(), c.minAlpha);
    EXPECT_LE(image.alpha(), c.maxAlpha);
    world.destroy(splash);
    frame();
  }
}

}  // namespace
