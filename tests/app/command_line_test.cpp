#include <gtest/gtest.h>

#include "app/command_line.h"

TEST(CommandLine, ReadsEveryFlagInBothSpellings) {
  const auto parsed = app::parseCommandLine(
      {"--headless", "--scene", "GamePlay", "--seed=42", "--data-dir", "/tmp/x", "--frames=10", "--seconds", "2.5", "--dev"});
  ASSERT_EQ(parsed.error, "");
  const app::Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "GamePlay");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.frames, 10);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_TRUE(o.dev);
}

TEST(CommandLine, DefaultsStartTheSplashWithoutLimits) {
  const auto parsed = app::parseCommandLine({});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.scene, "Splash");
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_FALSE(parsed.options.frames);
  EXPECT_FALSE(parsed.options.seconds);
  EXPECT_FALSE(parsed.options.seed);
}
