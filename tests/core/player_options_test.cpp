// The player's options as the game reads them: today's behaviour while
// absent, and stored values brought into their ranges.

#include "core/player_options.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/hub_fixture.h"

namespace {

using PlayerOptionsTest = HubTest;

TEST_F(PlayerOptionsTest, AbsentOptionsPlayAsTheGameAlwaysHas) {
  const PlayerOptions o = playerOptions();
  EXPECT_FALSE(o.fixedSticks);
  EXPECT_FLOAT_EQ(o.stickSize, 1);
  EXPECT_FLOAT_EQ(o.deadZone, 0.12f) << "the battle scene's own dead zone";
  EXPECT_FLOAT_EQ(o.touchLookScale, 1);
  EXPECT_FLOAT_EQ(o.stickLookScale, 1);
  EXPECT_FALSE(o.invertLook || o.autoFire || o.aimAssist || o.reducedMotion);
  EXPECT_FLOAT_EQ(o.musicVolume, 1);
  EXPECT_FLOAT_EQ(o.effectsVolume, 1);
  EXPECT_FLOAT_EQ(o.voiceVolume, 1);
}

// Another version, or a hand-edited store, may hold anything: no value may
// turn a stick or the look off or backwards, or a volume past full.
TEST_F(PlayerOptionsTest, StoredNumbersAreBroughtIntoTheirRangesAndNaNReadsTheDefault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* key;
    float stored;
    float PlayerOptions::*field;
    float read;
  } cases[] = {
      {"JoystickSize", 0, &PlayerOptions::stickSize, 0.6f},
      {"JoystickSize", 1.3f, &PlayerOptions::stickSize, 1.3f},
      {"JoystickSize", nan, &PlayerOptions::stickSize, 1},
      {"JoystickDeadZone", 2, &PlayerOptions::deadZone, 0.5f},
      {"JoystickDeadZone", -1, &PlayerOptions::deadZone, 0},
      {"TouchLookSensitivity", -3, &PlayerOptions::touchLookScale, 0.2f},
      {"StickLookSensitivity", 50, &PlayerOptions::stickLookScale, 3},
      {"MusicVolume", 1.5f, &PlayerOptions::musicVolume, 1},
      {"EffectsVolume", -0.5f, &PlayerOptions::effectsVolume, 0},
      {"VoiceVolume", nan, &PlayerOptions::voiceVolume, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
    engine::Prefs::setFloat(c.key, c.stored);
    EXPECT_FLOAT_EQ(playerOptions().*c.field, c.read);
  }
}

TEST_F(PlayerOptionsTest, AnyNonZeroFlagIsOn) {
  for (int stored : {1, 2, -1}) {
    engine::Prefs::setInt("InvertLook", stored);
    EXPECT_TRUE(playerOptions().invertLook) << stored;
  }
  engine::Prefs::setInt("InvertLook", 0);
  EXPECT_FALSE(playerOptions().invertLook);
}

}  // namespace
