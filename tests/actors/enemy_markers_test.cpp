// The markers at the screen's edge for the zombies a battle still needs
// that stand outside the view: where each sits and which way it points,
// and when they show.

#include <gtest/gtest.h>

#include <cmath>

#include "actors/enemy_controller.h"
#include "actors/enemy_markers.h"
#include "kill_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kScreen{1280, 720};
constexpr float kMargin = 40;

struct MarkerCase {
  const char* where;
  Vec3 point;                  // seen from the origin, looking along +Z
  bool shown;
  Vec2 at;                     // GUI pixels, when shown
  Vec2 pointing;               // roughly
};

class EdgeMarkers : public GameTest, public testing::WithParamInterface<MarkerCase> {};

TEST_P(EdgeMarkers, sitAtTheEdgeTowardTheZombieAndPointAtIt) {
  const MarkerCase& c = GetParam();
  engine::Camera& camera = make("Eye").addComponent<engine::Camera>();
  camera.fieldOfView = 40;
  const auto marker = edgeMarkerFor(camera, c.point, kScreen, kMargin);
  ASSERT_EQ(marker.has_value(), c.shown) << c.where;
  if (!marker) return;
  EXPECT_NEAR(marker->at.x, c.at.x, 2) << c.where;
  EXPECT_NEAR(marker->at.y, c.at.y, 2) << c.where;
  EXPECT_NEAR(glm::length(marker->pointing), 1, 1e-4f);
  EXPECT_GT(glm::dot(marker->pointing, glm::normalize(c.pointing)), 0.95f) << c.where;
}

// 20 degrees of half view up and down; 1280 x 720 shows 35.3 degrees each way sideways.
INSTANTIATE_TEST_SUITE_P(Places, EdgeMarkers, testing::Values(
    MarkerCase{"ahead, in view", {2, 1, 10}, false, {}, {}},
    MarkerCase{"right, just outside", {8, 0, 10}, true, {1240, 360}, {1, 0}},
    MarkerCase{"left, far", {-30, 0, 5}, true, {40, 360}, {-1, 0}},
    MarkerCase{"below the view, close in front (a dog at the feet)", {0, -1.5f, 1}, true, {640, 680}, {0, 1}},
    MarkerCase{"above", {0, 20, 10}, true, {640, 40}, {0, -1}},
    MarkerCase{"behind on the right: the right edge, the way to turn", {10, 0, -10}, true, {1240, 360}, {1, 0}},
    MarkerCase{"straight behind: the bottom", {0, 0, -10}, true, {640, 680}, {0, 1}},
    MarkerCase{"behind the near plane", {0, 0, 0.01f}, true, {640, 680}, {0, 1}}));

// A battle that needs kills, a main camera at the origin looking along +Z
// and one zombie.
class EnemyMarkersInBattle : public KillTest {
 protected:
  EnemyMarkersInBattle() {
    engine::Screen::setSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    engine::GameObject& eye = make("Camera");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>().fieldOfView = 40;
    eye.addComponent<EnemyMarkers>();
    engine::GameObject& body = make("MaleZombie(Clone)");
    body.setTag("Enemy");
    zombie = &body.addComponent<EnemyController>();
    frame();
    farTarget();
  }
  ~EnemyMarkersInBattle() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  // The squares drawn this frame, and their middle.
  int squares() {
    frame();
    return static_cast<int>(engine::GUI::commands().size());
  }
  Vec2 middle() {
    Vec2 sum{0};
    for (const auto& c : engine::GUI::commands()) sum += Vec2(c.x + c.width / 2, c.y + c.height / 2);
    return sum / static_cast<float>(engine::GUI::commands().size());
  }

  EnemyController* zombie;
};

TEST_F(EnemyMarkersInBattle, aNeededZombieOutsideTheViewGetsAChevronOnItsSide) {
  zombie->transform().setPosition({-25, 0, 3});
  ASSERT_GT(squares(), 0);
  const Vec2 m = middle();
  EXPECT_LT(m.x, 100) << "on the left edge";
  EXPECT_NEAR(m.y, 360, 30);
  // The tip is the square farthest out: it points off the screen.
  float tipX = 1e9f;
  for (const auto& c : engine::GUI::commands()) tipX = std::min(tipX, c.x);
  EXPECT_LT(tipX, m.x);

  zombie->transform().setPosition({0, 1, 10});
  EXPECT_EQ(squares(), 0) << "in view";
}

TEST_F(EnemyMarkersInBattle, noChevronForTheDeadOnceTheBattleIsWonOrWhilePaused) {
  zombie->transform().setPosition({0, 0, -10});
  ASSERT_GT(squares(), 0);
  world.clock().setTimeScale(0);
  EXPECT_EQ(squares(), 0) << "paused";
  world.clock().setTimeScale(1);
  battle->enemyDeathCounter = battle->target_count;
  EXPECT_EQ(squares(), 0) << "won";
  battle->enemyDeathCounter = 0;
  ASSERT_GT(squares(), 0);
  zombie->isAlive = false;
  EXPECT_EQ(squares(), 0) << "dead";
}

}  // namespace
