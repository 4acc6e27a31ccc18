/*
 * Checks that an object carrying ShownInLevels stays active, along with its child, only when the
 * hub's selected level is in its list, with an empty list meaning every level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/shown_in_levels.h"
#include "core/game_controller.h"
#include "support/game_fixture.h"

namespace {

struct LevelCase {
  std::vector<int> levels;
  int level;
  bool shown;
};

class ShownInLevelsTest : public GameTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(ShownInLevelsTest, KeepsItsObjectOnlyInTheListedLevels) {
  const LevelCase& c = GetParam();
  // The level and the list are both set before the first frame, after which the object's state is
  // read.
  Game_Controller::Instance().selected_Level = c.level;
  engine::GameObject& gunman = make("Gunman");
  engine::GameObject& part = make("Part", &gunman);
  gunman.addComponent<ShownInLevels>().levels = c.levels;
  frame();
  EXPECT_EQ(gunman.activeSelf(), c.shown);
  EXPECT_EQ(part.activeInHierarchy(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShownInLevelsTest,
                         testing::Values(LevelCase{{3, 4, 5}, 3, true}, LevelCase{{3, 4, 5}, 2, false},
                                         LevelCase{{4, 7}, 5, false}, LevelCase{{}, 1, true}));

}  // namespace
