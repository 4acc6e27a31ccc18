#include "platform/device/device.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each frame the input layer overwrites the back key, so a press is seen
// for one frame only.
TEST(Device, BackKeyIsDownOnlyForTheFrameItWasReported) {
  const bool frames[] = {false, true, false, true, true, false};
  for (bool pressed : frames) {
    Device::setBackPressed(pressed);
    EXPECT_EQ(Device::backPressed(), pressed);
  }
}

TEST(Device, QuitRequestStaysUntilTheLoopClearsIt) {
  Device::clearQuitRequest();
  EXPECT_FALSE(Device::quitRequested());
  Device::requestQuit();
  Device::requestQuit();
  EXPECT_TRUE(Device::quitRequested());
  Device::clearQuitRequest();
  EXPECT_FALSE(Device::quitRequested());
}

TEST(Device, DevModeFollowsTheFlag) {
  EXPECT_FALSE(Device::devMode());
  Device::setDevMode(true);
  EXPECT_TRUE(Device::devMode());
  Device::setDevMode(false);
  EXPECT_FALSE(Device::devMode());
}

}  // namespace
}  // namespace engine
