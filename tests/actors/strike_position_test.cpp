// Strikers in the player's sight: a zombie close to the player strikes only
// from its place in front, where a level view shows its top and no part of
// it reaches into the camera; from behind it walks round the player first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/enemy_controller.h"
#include "actors/strike_position.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

using engine::Vec3;

// The eye stands over the origin, so flat distances from it are distances from the player. The two
// tops lie 0.1 and 0.75 below it.
constexpr Vec3 kEye{0, 1.6f, 0};
constexpr float kManTop = 1.5f, kDogTop = 0.85f;

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// --- the places ----------------------------------------------------------------------

StrikeView levelView(float fieldOfView) {
  StrikeView view;
  view.eye = kEye;
  // Half the vertical angle gives the view's half height at distance 1: for 40 degrees, tan 20 is
  // about 0.364, and the 16:9 shape widens that to about 0.647 sideways.
  view.tanHalfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  view.tanHalfWidth = view.tanHalfHeight * 16.0f / 9.0f;
  return view;
}

// Whether a level camera at the eye shows the point (x, y, z).
bool inLevelView(const StrikeView& view, const Vec3& p) {
  // The camera looks along +z, so the visible half height grows with o.z. At 40 degrees a dog's
  // point at 0.80 is 0.8 below the eye and comes into view from about 0.8 / 0.364 = 2.2 ahead.
  const Vec3 o = p - view.eye;
  return o.z > 0 && std::abs(o.x) <= o.z * view.tanHalfWidth && std::abs(o.y) <= o.z * view.tanHalfHeight;
}

TEST(StrikePlaces, aStrikersPlaceShowsItsTopAtEveryZoomAndKeepsOutOfTheCamera) {
  for (const float fov : {30.0f, 40.0f, 50.0f, 60.0f}) {
    const StrikeView view = levelView(fov);
    for (const float top : {kManTop, kDogTop}) {
      SCOPED_TRACE(testing::Message() << "field of view " << fov << ", top at " << top);
      // One start straight ahead, one out to the side and one almost level with the player, so
      // that the place must be right for different bearings.
      for (const Vec3 from : {Vec3(0, 0, 2.5f), Vec3(-3, 0, 2), Vec3(2, 0, 0.5f)}) {
        const Vec3 place = view.placeFor(from, top);
        EXPECT_TRUE(view.shows(place, top));
        EXPECT_GE(flatDistance(place, kEye), StrikeView::kClearance - 1e-4f);
        EXPECT_LE(flatDistance(place, kEye), StrikeView::kFarthest + 1.0f) << "a strike from there still lands";
        // Its top shows, unless even the farthest place cannot show it.
        if (view.distanceFor(top) < StrikeView::kFarthest) {
          // The point tested is 0.05 under the top, so that a sliver of the striker shows and
          // rounding at the view's edge does not decide the result.
          EXPECT_TRUE(inLevelView(view, {place.x, top - 0.05f, place.z}));
        }
      }
    }
  }
  EXPECT_GT(levelView(40).distanceFor(kDogTop), levelView(40).distanceFor(kManTop)) << "a dog stands off farther";
}

TEST(StrikePlaces, fromBehindTheWayGoesRoundThePlayerNotThroughIt) {
  const StrikeView view = levelView(40);
  // The last start is only about 0.64 from the eye, the others 1.5 and about 2.5, so both near and
  // far approaches are followed.
  for (const Vec3 behind : {Vec3(0, 0, -1.5f), Vec3(0.3f, 0, -2.5f), Vec3(-0.5f, 0, -0.4f)}) {
    SCOPED_TRACE(behind.x);
    Vec3 at = behind;
    // Follow the places it is sent to, a leg at a time: none comes nearer
    // than it started, or than about the clearance.
    const float keepOut = std::min(flatDistance(behind, kEye), StrikeView::kClearance - StrikeView::kTolerance) - 1e-3f;
    // Stops at the first place in front. The cap of four legs turns a route that circles without
    // arriving into a failed check below instead of an endless loop.
    for (int leg = 0; leg < 4 && !view.shows(at, kManTop); ++leg) {
      const Vec3 next = view.placeFor(at, kManTop);
      // Samples the straight leg as well as its ends: a leg from 1.5 behind to 1.5 in front has
      // good ends, yet passes through the player halfway.
      for (float t = 0; t <= 1; t += 0.05f) EXPECT_GE(flatDistance(at + (next - at) * t, kEye), keepOut) << "leg " << leg;
      at = next;
    }
    EXPECT_TRUE(view.shows(at, kManTop)) << "in front after a few legs";
  }
}

// --- zombies on a navigation mesh, seen by the player's camera -------------------------

class StrikersInSight : public GameTest {
 protected:
  StrikersInSight() {
    make("Ground").addComponent<engine::BoxCollider>().size = {40, 1, 40};
    // The ground box is 1 high, so lowering its centre by half puts the walking surface at y 0,
    // where the zombies are placed.
    engine::GameObject::find("Ground")->transform().setPosition({0, -0.5f, 0});
    make("Zombies_Target");
    make("Player_Controller");
    engine::GameObject& eye = make("Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition(kEye);
    camera = &eye.addComponent<engine::Camera>();
    camera->fieldOfView = 40;
    battle = &make("GameController").addComponent<GameController>();
    battle->ref_HealthSlider = engine::Ref<engine::ui::Image>(&make("HealthBar").addComponent<engine::ui::Image>());
    Game_Controller::Instance().selected_Level = 1;
    // The bake takes the scene as it stands, so the ground must be in place before it. Zombies are
    // added later by each test and are no part of the mesh.
    EXPECT_TRUE(world.service<engine::NavWorld>().bake(world.activeScene()));
  }

  EnemyController& zombieAt(const Vec3& at, const Vec3& boxSize) {
    engine::GameObject& z = make("MaleZombie(Clone)");
    z.transform().setPosition(at);
    auto& box = z.addComponent<engine::BoxCollider>();
    box.size = boxSize;
    // Raising the centre by half the height sets the box's foot at the root, so a box 1.5 high has
    // its top at 1.5.
    box.center = {0, boxSize.y / 2, 0};
    z.addComponent<engine::Rigidbody>().isKinematic = true;
    z.addComponent<engine::NavMeshAgent>().stoppingDistance = 1.0f;
    z.addComponent<engine::ClipPlayer>().clips = {"walk", "run", "attack1", "attack2", "idle", "crouch", "eat1"};
    return z.addComponent<EnemyController>();
  }

  struct Seen {
    bool struck = false;
    bool topInViewAtStrike = false;
    // Larger than any distance in the scene, so the first frame watched replaces it.
    float nearest = 1e9f;  // flat distance from the eye
  };
  // Runs until its first strike (or 15 s), watching it.
  Seen watch(EnemyController& z) {
    Seen seen;
    for (int i = 0; i < 15 * 60 && !seen.struck; ++i) {
      frame(1.0 / 60);
      const Vec3 at = z.transform().position();
      // Taken before the strike is looked for, so the frame of the strike itself counts towards
      // the nearest approach.
      seen.nearest = std::min(seen.nearest, flatDistance(at, kEye));
      // attackAgain turning false is the sign of a strike. The loop ends on that frame, so the
      // view is judged from where the zombie stood when it struck.
      if (!z.attackAgain) {
        seen.struck = true;
        const float top = z.gameObject().getComponent<engine::BoxCollider>()->bounds().max.y;
        // The top comes from the collider's world bounds, so it follows the zombie's actual
        // height. Viewport x and y run from 0 to 1 across the screen, and v.z is the depth, which
        // must be past the near plane.
        const Vec3 v = camera->worldToViewportPoint({at.x, top - 0.05f, at.z});
        seen.topInViewAtStrike = v.z > camera->nearClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
      }
    }
    return seen;
  }

  engine::Camera* camera;
  GameController* battle;
};

struct StrikerCase {
  const char* what;
  Vec3 start;
  Vec3 box;
};

class StrikerStarts : public StrikersInSight, public testing::WithParamInterface<StrikerCase> {};

TEST_P(StrikerStarts, strikesOnlyWhereThePlayerSeesItAndNeverComesIntoTheCamera) {
  const StrikerCase& c = GetParam();
  EnemyController& z = zombieAt(c.start, c.box);
  const Seen seen = watch(z);
  ASSERT_TRUE(seen.struck) << c.what;
  EXPECT_TRUE(seen.topInViewAtStrike) << c.what;
  // The dog at the player's feet starts only about 1.02 from the eye, so it may come no more than
  // about 0.2 closer while it backs off to its place.
  EXPECT_GE(seen.nearest, 0.8f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Starts, StrikerStarts, testing::Values(
    StrikerCase{"a man behind the player", {0.2f, 0, -3}, {0.6f, 1.5f, 0.6f}},
    StrikerCase{"a man beside it", {-2.5f, 0, 0.2f}, {0.6f, 1.5f, 0.6f}},
    StrikerCase{"a dog at its feet", {0.2f, 0, 1.0f}, {0.5f, 0.85f, 0.9f}},
    StrikerCase{"a dog behind it", {-0.3f, 0, -2.5f}, {0.5f, 0.85f, 0.9f}}));

TEST_F(StrikersInSight, aStrikeFromADogsPlaceInFrontStillLands) {
  EnemyController& dog = zombieAt({0.2f, 0, 1.0f}, {0.5f, 0.85f, 0.9f});
  ASSERT_TRUE(watch(dog).struck);
  // watch returns as the strike begins, before the blow need have landed, so time must pass before
  // the health bar is read.
  run(2.2, 1.0 / 60);
  EXPECT_LT(battle->ref_HealthSlider->fillAmount(), 1.0f);
}

}  // namespace
