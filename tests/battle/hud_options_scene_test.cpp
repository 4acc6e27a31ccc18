// The player's HUD options in the GamePlay battle: the layout (moved,
// resized, faded, mirrored, per aspect class), the colour-blind crosshair,
// hit markers, damage arcs and subtitles.

#include <gtest/gtest.h>

#include <filesystem>

#include "actors/movement_controls.h"
#include "battle/battle_hud_layout.h"
#include "battle/damage_arcs.h"
#include "battle/hit_markers.h"
#include "battle/hud_scene_fixture.h"
#include "core/hud_layout.h"
#include "core/keys.h"
#include "platform/gui/gui.h"
#include "platform/input/joystick.h"
#include "platform/text/localization.h"
#include "platform/ui/widgets.h"
#include "platform/weapons/rifle_kit.h"

namespace {

using engine::Vec2;
using engine::input::Joystick;
using engine::ui::Rect;

// Runs the battle under stored HUD options. Most tests write a key or a layout, call reload() so
// the scene starts with it, and then read rectangles, colours, sprites or text back from the live
// objects. A reload replaces the scene, so a component reference taken before it must not be used
// after it. Tests that touch the joysticks or compare their resting places call startTheFight()
// first. Rectangles are in pixels with y growing downward, while the joystick regions are
// fractions of the screen.
class HudOptionsTest : public HudSceneTest {
 protected:
  // The language is set through a static call and outlives the scene, so a test that ended in
  // Dutch or Japanese would otherwise hand it to the next one.
  ~HudOptionsTest() override { engine::Localization::setLanguage("en"); }

  // The battle again, reading what is stored now.
  void reload() {
    EXPECT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
    run(0.1);
  }
  // Looked up afresh at each call, as stick() does, so the same expression works before and after
  // a reload.
  BattleHudLayout& layout() { return *object("Canvas").getComponent<BattleHudLayout>(); }
  Joystick& stick(const char* name) {
    return *object((std::string("Canvas/Joysticks/") + name).c_str()).getComponent<Joystick>();
  }
  // The sticks are out only once the fight starts.
  void startTheFight() {
    object("Tutorial").getComponent<Tutorial_Game>()->skipTutorials();
    run(0.2);
  }
};

}  // namespace

TEST_F(HudOptionsTest, TheMirrorSwapsEveryHudPieceAndBothZones) {
  for (const char* piece : {"PauseButton", "MedkitButton", "GrenadeButton", "FireButton", "HealthBar", "Rounds",
                            "KillText", "ReloadButton"}) {
    // The geometry check further down covers active pieces alone. This one goes by name, so a
    // piece that is hidden now, such as the reload button with a full magazine, is still proved to
    // be in the layout's list. Entries may be empty, hence the test of rect first.
    bool listed = false;
    for (auto& rect : layout().pieces) listed |= rect && rect->gameObject().name() == piece;
    EXPECT_TRUE(listed) << piece << " is laid out with the rest";
  }
  startTheFight();
  // Names and rectangles are kept by value because the objects behind them go away with the
  // reload. The fight is started before both measurements, so the same pieces are showing each
  // time.
  std::vector<std::pair<std::string, Rect>> before;
  for (auto& rect : layout().pieces)
    if (rect && rect->gameObject().activeInHierarchy()) before.emplace_back(rect->gameObject().name(), rectOf(("Canvas/" + rect->gameObject().name()).c_str()));
  const Vec2 leftRest = stick(kLeftJoystick).view().baseCentre, rightRest = stick(kRightJoystick).view().baseCentre;
  const Vec2 leftMin = stick(kLeftJoystick).regionMin, leftMax = stick(kLeftJoystick).regionMax;
  const Vec2 rightMin = stick(kRightJoystick).regionMin, rightMax = stick(kRightJoystick).regionMax;

  keys::write(keys::LeftHanded, 1);
  reload();
  startTheFight();
  const float width = static_cast<float>(engine::Screen::width());
  for (const auto& [name, was] : before) {
    const Rect now = rectOf(("Canvas/" + name).c_str());
    // A mirrored left edge is the screen width less the old right edge. On a 1280 wide screen, a
    // piece at x 20 that is 100 wide goes to 1280 - 20 - 100 = 1160. Height on screen and size
    // stay as they were.
    EXPECT_NEAR(now.x, width - was.x - was.width, 0.01f) << name;
    EXPECT_NEAR(now.y, was.y, 0.01f) << name;
    EXPECT_NEAR(now.width, was.width, 0.01f) << name;
  }
  EXPECT_NEAR(stick(kLeftJoystick).view().baseCentre.x, width - leftRest.x, 0.01f);
  EXPECT_NEAR(stick(kRightJoystick).view().baseCentre.x, width - rightRest.x, 0.01f);
  EXPECT_EQ(stick(kLeftJoystick).view().baseCentre.y, leftRest.y);
  // Mirroring a region swaps the roles of its bounds: the new minimum x is one less the old
  // maximum. A region from 0 to 0.5 becomes 0.5 to 1, and y is untouched.
  EXPECT_EQ(stick(kLeftJoystick).regionMin, Vec2(1 - leftMax.x, leftMin.y)) << "the move stick takes the right half";
  EXPECT_EQ(stick(kRightJoystick).regionMax, Vec2(1 - rightMin.x, rightMax.y)) << "the look stick the left";
}

// The fire button moved into the left stick's half, grown and faded: a tap
// on it fires and never moves the stick; a thumb beside it still does.
TEST_F(HudOptionsTest, AMovedButtonStillTakesItsTapsAndItsJoystickZoneGivesWay) {
  const Rect was = rectOf("Canvas/FireButton");
  hud::Layout moved;
  // Moved 900 left and 200 up, scaled by 1.25 and at half opacity. The expected width of 200 is
  // therefore a default of 160 times 1.25.
  moved.edit("FireButton") = {-900, -200, 1.25f, 0.5f};
  // Layouts are stored per aspect class, so this has to be saved under the class of the screen the
  // test runs on, or the reload would not pick it up.
  hud::save(hud::AspectClass::SixteenNine, moved);
  reload();
  startTheFight();
  const Rect fire = rectOf("Canvas/FireButton");
  // The right edge is compared, not the left, because the growth leaves it in place: it shifts by
  // exactly the 900 of the edit although the button is wider.
  EXPECT_NEAR(fire.x + fire.width, was.x + was.width - 900, 0.01f);
  EXPECT_NEAR(fire.width, 200, 0.01f);
  // The layout's opacity multiplies the button's own alpha of 0.85, giving 0.425, and does not
  // replace it.
  EXPECT_NEAR(object("Canvas/FireButton").getComponent<engine::ui::Image>()->color.a, 0.85f * 0.5f, 1e-5f);
  const Joystick& left = stick(kLeftJoystick);
  const Vec2 middle = middleOf("Canvas/FireButton");
  // Without this the checks below would prove nothing: a button outside the zone could not compete
  // with the stick for the touch.
  ASSERT_LT(middle.x, engine::Screen::width() * left.regionMax.x) << "inside the left stick's zone";

  const int rounds = roundsLeft();
  input().touchDown(3, middle);
  frame();
  // A drag of 50 pixels would turn a stick that had taken the touch. The owner is settled at touch
  // down, and the release 10 pixels off the middle is still on the 200 wide button, so it counts
  // as a tap.
  input().touchMove(3, middle + Vec2(40, -30));
  frame();
  EXPECT_FALSE(left.held());
  EXPECT_EQ(input().touch(3)->owner, engine::input::Owner::Ui);
  input().touchUp(3, middle + Vec2(10, 0));
  frame();
  EXPECT_EQ(roundsLeft(), rounds - 1) << "the button fired";

  input().touchDown(4, {fire.x - 120, fire.y + fire.height / 2});  // the same zone, on no widget
  frame();
  EXPECT_TRUE(left.held());
}

TEST_F(HudOptionsTest, TheLayoutSurvivesARestartAndAChangeOfAspectClass) {
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "hud_layout_restart.db";
  // A file left by an earlier run would bring its layout into this one.
  std::filesystem::remove(file);
  // Both default positions are measured before any layout is stored, one per aspect class, since
  // the button rests elsewhere on a 4:3 screen.
  const Rect wide = rectOf("Canvas/FireButton");
  engine::Screen::setSize(1024, 768);
  run(0.05);
  const Rect square = rectOf("Canvas/FireButton");
  engine::Screen::setSize(1280, 720);
  {
    // The inner block stands for the first run of the game. Prefs holds a plain pointer to the
    // store, so it is turned back to the fixture's store before this one is destroyed at the
    // closing brace.
    auto saved = engine::openPrefStore(file);
    engine::Prefs::use(saved.get());
    hud::Layout mine;
    mine.edit("FireButton").dx = -100;
    hud::save(hud::AspectClass::SixteenNine, mine);
    // The same layout is changed and saved again under the other class. With -100 in one and -40
    // in the other, a mix-up of the two shows in the positions.
    mine.edit("FireButton").dx = -40;
    hud::save(hud::AspectClass::FourThree, mine);
    ASSERT_TRUE(saved->commit());
    engine::Prefs::use(store.get());
  }
  auto reopened = engine::openPrefStore(file);
  engine::Prefs::use(reopened.get());
  reload();
  EXPECT_NEAR(rectOf("Canvas/FireButton").x, wide.x - 100, 0.01f);
  engine::Screen::setSize(1024, 768);
  run(0.05);
  // Offsets are in units of a 720 high screen and scale with the height: -40 becomes -40 * 768 /
  // 720, about -42.7 pixels. At 1280 x 720 the factor is 1, so -100 there is 100 pixels.
  EXPECT_NEAR(rectOf("Canvas/FireButton").x, square.x - 40 * 768.0f / 720.0f, 0.01f) << "4:3 keeps its own";
  engine::Screen::setSize(1280, 720);
  run(0.05);
  EXPECT_NEAR(rectOf("Canvas/FireButton").x, wide.x - 100, 0.01f) << "and 16:9 comes back";
  // Needed before the reopened store goes out of scope, because the fixture is torn down after it.
  engine::Prefs::use(store.get());
}

TEST_F(HudOptionsTest, TheCrosshairOverAZombieChangesShapeAsWellAsColourOnlyInTheColourBlindMode) {
  // Mode 0 tells a target by colour alone, green to red with one sprite. Mode 1 goes from blue to
  // orange and swaps the sprite too.
  struct Case {
    int mode;
    engine::Color clear, over;
    const char* overSprite;
  } cases[] = {
      {0, {0, 1, 0, 1}, {1, 0, 0, 1}, "sprites/crosshair.png"},
      {1, {0.3f, 0.75f, 1, 1}, {1, 0.55f, 0, 1}, "sprites/crosshair_target.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    keys::write(keys::CrosshairMode, c.mode);
    reload();
    // Taken after the reload, so it belongs to the new Canvas, and kept for the whole case.
    auto& crosshair = *object("Canvas/Crosshair").getComponent<engine::ui::Image>();
    battleWithZombiesNear();
    aimAtTheNearestZombie();
    EXPECT_EQ(crosshair.color, c.over);
    EXPECT_EQ(crosshair.sprite.path, c.overSprite);
    // The small z part keeps the direction from being exactly parallel to the up axis, where a
    // look rotation has no defined sideways direction. The frame after it lets the aim see the new
    // view.
    engine::Camera::main()->transform().setRotation(engine::lookRotation({0, 1, 0.01f}));  // the open sky
    frame();
    EXPECT_EQ(crosshair.color, c.clear);
    EXPECT_EQ(crosshair.sprite.path, "sprites/crosshair.png");
  }
}

TEST_F(HudOptionsTest, AHitMarkerShowsAtEveryHitWhenOnAndNeverForAMiss) {
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    keys::write(keys::HitMarkers, on);
    reload();
    auto& markers = *object("Canvas").getComponent<HitMarkers>();
    GameController& battle = battleWithZombiesNear();
    // Both the static goal and the battle's own target are raised to 10, so the one kill below
    // cannot win the battle and bring up the win sequence.
    GameController::enemiesShouldDie = battle.target_count = 10;
    engine::Camera::main()->transform().setRotation(engine::lookRotation({0, 1, 0.01f}));
    frame();
    tap("Canvas/FireButton");
    EXPECT_FALSE(markers.showing()) << "a miss";
    aimAtTheNearestZombie();
    tap("Canvas/FireButton");
    // tap() ends with the frame in which the button fires, so the marker is read at its first
    // showing. With the option off the same kill must leave it hidden.
    EXPECT_EQ(markers.showing(), on == 1);
    run(0.5);
    EXPECT_FALSE(markers.showing()) << "gone a moment later";
  }
}

TEST(DamageBearing, IsMeasuredClockwiseFromTheFlatViewAhead) {
  // The eye is 1.6 up and looks slightly down, yet neither changes the bearing, as only x and z
  // count. The striker at {3, 9, 3} is as far right as ahead, which gives 45 degrees despite its
  // height of 9.
  struct Case {
    engine::Vec3 from;
    float degrees;
  } cases[] = {{{0, 0, 5}, 0}, {{5, 0, 0}, 90}, {{0, 0, -5}, 180}, {{-5, 0, 0}, -90}, {{3, 9, 3}, 45}};
  for (const Case& c : cases)
    EXPECT_NEAR(std::abs(strikeBearing({0, 1.6f, 0}, {0, -0.3f, 1}, c.from)), std::abs(c.degrees), 1e-3f)
        << c.from.x << " " << c.from.z;
  EXPECT_GT(strikeBearing({0, 0, 0}, {0, 0, 1}, {5, 0, 0}), 0) << "right is positive";
  const Vec2 screen{1280, 720};
  EXPECT_LT(edgePoint(0, screen).y, 100) << "ahead: the top edge";
  EXPECT_GT(edgePoint(90, screen).x, 1180) << "right: the right edge";
  EXPECT_GT(edgePoint(180, screen).y, 620) << "behind: the bottom edge";
}

// A real zombie's strike: it goes through the damage path with where the
// zombie stood, and the arc drawn lies toward it from the screen's middle.
TEST_F(HudOptionsTest, TheDamageArcPointsAtTheZombieThatStruck) {
  keys::write(keys::DamageArcs, 1);
  reload();
  battleWithZombiesNear();
  std::optional<engine::Vec3> struckFrom;
  int key = 0;
  // The address of key is the handle for removing the listener. It must be removed before the test
  // returns, since the lambda writes to a local by reference.
  GameController::playerStruck.add(&key, [&](const engine::Vec3& from) { struckFrom = from; });
  // At 50 frames a second this allows 20 seconds, and it stops at the first strike.
  for (int i = 0; i < 50 * 20 && !struckFrom; ++i) frame();
  GameController::playerStruck.remove(&key);
  ASSERT_TRUE(struckFrom) << "no zombie struck within 20 s";
  float nearestToStrike = 1e9f;
  for (engine::GameObject* zombie : engine::GameObject::findGameObjectsWithTag("Enemy"))
    nearestToStrike = std::min(nearestToStrike, glm::distance(zombie->transform().position(), *struckFrom));
  EXPECT_LT(nearestToStrike, 1e-3f) << "from where a zombie stands";

  frame();
  Vec2 sum{0, 0};
  int dots = 0;
  // The arc is recognised among the frame's quads by its colour, red 1 with green 0.1. Averaging
  // the centres of its dots gives the middle of the arc.
  for (const engine::GUI::DrawCommand& c : engine::GUI::commands())
    if (c.kind == engine::GUI::DrawCommand::Kind::Quad && c.color.r == 1 && c.color.g == 0.1f) {
      sum += Vec2(c.x + c.width / 2, c.y + c.height / 2);
      ++dots;
    }
  // Exactly one arc's worth of dots: a second arc or another quad in this colour would pull the
  // average away, and zero dots would make the division below meaningless.
  ASSERT_EQ(dots, DamageArcs::kDots);
  const engine::Transform& eye = engine::Camera::main()->transform();
  const float bearing = strikeBearing(eye.position(), eye.forward(), *struckFrom);
  const Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
  const Vec2 toArc = sum / static_cast<float>(dots) - centre;
  const Vec2 toStriker = edgePoint(bearing, {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())}) - centre;
  // Directions from the screen's middle are compared, not positions, so the arc's distance from
  // the edge does not matter. A dot product of 0.98 allows about 11 degrees.
  EXPECT_GT(glm::dot(glm::normalize(toArc), glm::normalize(toStriker)), 0.98f);
}

TEST_F(HudOptionsTest, TheDamageArcsAreOffByDefault) {
  battleWithZombiesNear();
  auto& arcs = *object("Canvas").getComponent<DamageArcs>();
  // The strike is made directly, with nothing stored for the option, and the count is read at
  // once.
  Game_Controller::Instance().ref_gameController->strikePlayer({5, 0, 0});
  EXPECT_EQ(arcs.shown(), 0u);
}

TEST_F(HudOptionsTest, SubtitlesShowTheVoicesTextInTheCurrentLanguage) {
  struct Case {
    int language;
    const char* opening;  // "zombies_incoming", the scene's starting voice
    const char* kill;     // "death_1", the first kill voice (also heard when the player is hurt)
    const char* dogKill;  // "dog_voice"
  } cases[] = {
      {0, "Zombies incoming!", "[a zombie groans]", "[a zombie dog yelps]"},
      {2, "Zombies in aantocht!", "[een zombie kreunt]", "[een zombiehond jankt]"},
      {3, "ゾンビが来るぞ！", "［ゾンビのうめき声］", "［ゾンビ犬の鳴き声］"},
  };
  keys::write(keys::Subtitles, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    keys::write(keys::Language, c.language);
    reload();
    // GameObject::find does not return hidden objects, so the panel is reached through its
    // parent's transform. This shows that it exists and is merely switched off.
    EXPECT_FALSE(object("Canvas").transform().find("Subtitle")->gameObject().activeSelf());
    run(2.1);
    ASSERT_TRUE(engine::GameObject::find("Canvas/Subtitle")) << "the opening voice at 2 s";
    EXPECT_EQ(object("Canvas/Subtitle/Line").getComponent<engine::ui::Text>()->text, c.opening);
    battleWithZombiesNear();
    const std::string& kind = aimAtTheNearestZombie().transform().root().gameObject().name();
    // Settled before the shot, while the zombie is still standing. Two of the zombie names count
    // as dogs and use the dog's line.
    const bool dog = kind == zombie_names::kDog || kind == zombie_names::kZombie4;
    tap("Canvas/FireButton");
    ASSERT_TRUE(engine::GameObject::find("Canvas/Subtitle"));
    EXPECT_EQ(object("Canvas/Subtitle/Line").getComponent<engine::ui::Text>()->text, dog ? c.dogKill : c.kill);
    run(3);
    EXPECT_FALSE(engine::GameObject::find("Canvas/Subtitle")) << "gone after its time";
  }
}

TEST_F(HudOptionsTest, NoSubtitleShowsByDefault) {
  // Runs past the opening voice at 2 seconds, the first moment a subtitle could appear.
  run(2.5);
  EXPECT_FALSE(engine::GameObject::find("Canvas/Subtitle"));
}
