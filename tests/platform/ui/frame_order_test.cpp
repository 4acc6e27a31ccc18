// The engine services that read touches at the start of a frame (the input
// layer, the ad overlay, the UI) and the joysticks share them the same way
// whichever service was made first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/joystick.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::input::Owner;
using Services = std::vector<std::string>;

void make(engine::World& world, const Services& order) {
  for (const std::string& name : order) {
    if (name == "input") world.service<engine::input::Input>();
    if (name == "ads") world.service<engine::ads::AdsService>();
    if (name == "ui") world.service<engine::ui::UiSystem>();
  }
}

class FrameOrderTest : public UiTest, public testing::WithParamInterface<Services> {
 protected:
  FrameOrderTest() : UiTest([](engine::World& w) { make(w, GetParam()); }) {}
};

TEST_P(FrameOrderTest, TheOverlayThenTheUiThenTheJoystickTakeTouches) {
  const auto banner = topLeftBanner();
  button(*root, "Pause", {0, 0, 100, 100});
  button(*root, "Fire", {1000, 500, 200, 200});
  auto& stick = world.createObject("Stick").addComponent<engine::input::Joystick>();
  step(2);

  press(1, {50, 30});  // on the banner and the button under it
  press(2, {1100, 600});  // on the fire button, which is in no joystick's region
  press(3, {200, 600});   // on nothing, in the joystick's region
  EXPECT_EQ(input().touch(1)->owner, Owner::Ui);
  EXPECT_EQ(input().touch(2)->owner, Owner::Ui);
  EXPECT_EQ(input().touch(3)->owner, Owner::Joystick);
  EXPECT_TRUE(stick.held());
  release(1, {50, 30});
  release(2, {1100, 600});
  EXPECT_EQ(clicks(), std::vector<std::string>{"Fire:Say Fire"}) << "the banner swallowed the tap on Pause";
}

INSTANTIATE_TEST_SUITE_P(ServicesMadeInAnyOrder, FrameOrderTest,
                         testing::Values(Services{"input", "ads", "ui"}, Services{"ui", "ads", "input"},
                                         Services{"ads", "ui", "input"}));

}  // namespace
}  // namespace uitest
