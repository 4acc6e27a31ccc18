/*
 * Steps small scenes of scripted enemies through the fixture's simulated time and reads back what
 * the components left on the objects. The runner and the faked shot are judged by their
 * countdowns: a test advances the clock to either side of a deadline and looks at position or
 * playing clip. The dressing tests build models whose parts all hold one shared material, let a
 * frame pass so that each component makes its random choice, then compare texture lists. Because
 * the choices are random, tests read the chosen index back from the component or repeat the draw
 * often enough for rare values to appear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/enemy_dressing.h"
#include "actors/scripted_enemies.h"
#include "platform/anim/anim.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "support/game_fixture.h"

namespace {

class ScriptedEnemyTest : public GameTest {};

TEST_F(ScriptedEnemyTest, TheFreeRunnerDrawsItsFirstTargetAtOnceAndRunsAtItsSpeed) {
  engine::GameObject& runner = make("Runner");
  auto& clips = runner.addComponent<engine::ClipPlayer>();
  clips.clips = {"run"};
  auto& enemy = runner.addComponent<Enemy>();
  enemy.Myself = engine::Ref<engine::GameObject>(&runner);
  frame(0.2);
  EXPECT_NE(enemy.targetPosition, engine::Vec3(0)) << "timethink starts at 0";
  EXPECT_GE(enemy.timethink, 100);
  EXPECT_LT(enemy.timethink, 500);
  EXPECT_NEAR(glm::length(runner.transform().position()), 0.6f, 1e-4f) << "Speed 3 for 0.2 s";
}

TEST_F(ScriptedEnemyTest, TheFreeRunnersTargetsStayWithinTheFieldAndNeverReach200) {
  engine::GameObject& runner = make("Runner");
  auto& enemy = runner.addComponent<Enemy>();
  // Both may start at 0 because the expected range lies on either side of it, so the first draws
  // below and above replace them.
  float lowest = 0, highest = 0;
  for (int i = 0; i < 4000; ++i) {
    // An expired countdown forces a new target on the next frame. That gives 8000 coordinates over
    // 400 whole numbers, so if they are evenly drawn an end value is missed about twice in a
    // thousand million runs.
    enemy.timethink = 0;
    frame();
    for (float v : {enemy.targetPosition.x, enemy.targetPosition.z}) {
      EXPECT_EQ(v, std::floor(v));
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    EXPECT_EQ(enemy.targetPosition.y, runner.transform().position().y);
  }
  EXPECT_EQ(lowest, -200);
  EXPECT_EQ(highest, 199);
}

TEST_F(ScriptedEnemyTest, FakeFireFallsBackAfterThreeSecondsAndRunsOneAndAHalfLater) {
  engine::GameObject& other = make("Victim");
  auto& falling = other.addComponent<engine::ClipPlayer>();
  falling.clips = {"fallBack"};
  // With automatic play off on both players, a clip seen playing can only have been started by
  // FakeFire.
  falling.playAutomatically = false;
  engine::GameObject& actor = make("Actor");
  auto& running = actor.addComponent<engine::ClipPlayer>();
  running.clips = {"Run_Forward_Aim"};
  running.playAutomatically = false;
  actor.addComponent<FakeFire>().ref_anim = engine::Ref<engine::ClipPlayer>(&falling);
  // The checks fall at 2.9, 3.1 and 4.6 s, a tenth of a second either side of the 3 s fall and
  // just past the run at 4.5 s.
  run(2.9);
  EXPECT_FALSE(falling.isPlaying());
  run(0.2);
  EXPECT_TRUE(falling.isPlaying("fallBack"));
  EXPECT_FALSE(running.isPlaying());
  run(1.5);
  EXPECT_TRUE(running.isPlaying("Run_Forward_Aim"));
}

// A model of three parts sharing one material with a second model.
class DressingTest : public GameTest {
 protected:
  engine::GameObject& model(const std::string& name) {
    engine::GameObject& root = make(name);
    for (const char* part : {"Body", "Helmet", "Face"})
      make(part, &root).addComponent<engine::MeshRenderer>().material = shared;
    return root;
  }
  // Reads through each renderer's present material, in the order the parts were made: Body,
  // Helmet, Face. The expected lists rely on that order.
  static std::vector<std::string> textures(engine::GameObject& m) {
    std::vector<std::string> out;
    for (auto* r : m.getComponentsInChildren<engine::MeshRenderer>()) out.push_back(r->material->mainTexture);
    return out;
  }
  engine::MaterialRef shared = engine::makeMaterial("Standard");
};

TEST_F(DressingTest, EachComponentDressesItsOwnCopiesOfTheMaterials) {
  engine::GameObject& plain = model("Plain");
  engine::GameObject& a = model("A");
  a.addComponent<ChangeTerrorist_M>().ref_uniform = {"u0", "u1"};
  engine::GameObject& b = model("B");
  auto& pattern = b.addComponent<ChangeTerroristmaterial>();
  pattern.ref_textureCombination = {{"f0", "u0"}, {"f1", "u1"}, {"f2", "u2"}};
  engine::GameObject& c = model("C");
  c.addComponent<Changematerial>().ref_textureCombination = {"t0", "t1", "t2"};
  frame();
  // The index can be read only after the frame in which it is drawn. A pattern index of 1 picks
  // {"f1", "u1"}, whose second name goes to the Body and first to the Face, giving "u1", "", "f1".
  const int uni = a.getComponent<ChangeTerrorist_M>()->rand_uni;
  EXPECT_EQ(textures(a), (std::vector<std::string>{"u" + std::to_string(uni), "", ""}));
  const std::string p = std::to_string(pattern.rand);
  EXPECT_EQ(textures(b), (std::vector<std::string>{"u" + p, "", "f" + p}));
  EXPECT_EQ(textures(c), (std::vector<std::string>{"t" + std::to_string(c.getComponent<Changematerial>()->rand), "", ""}));
  EXPECT_EQ(textures(plain), (std::vector<std::string>{"", "", ""})) << "the shared material is untouched";
}

TEST_F(DressingTest, EveryChoiceComesUp) {
  std::vector<int> seen(3, 0);
  // With three even choices, sixty draws miss a given one with odds of (2/3)^60, about 3 in 10^11,
  // so the test does not fail by chance.
  for (int i = 0; i < 60; ++i) {
    engine::GameObject& m = model("M" + std::to_string(i));
    m.addComponent<Changematerial>().ref_textureCombination = {"t0", "t1", "t2"};
    frame();
    ++seen[static_cast<std::size_t>(m.getComponent<Changematerial>()->rand)];
  }
  for (int n : seen) EXPECT_GT(n, 0);
}

}  // namespace
