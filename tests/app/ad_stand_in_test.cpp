// Which form the ad stand-in takes in a run: a player sees no ads and
// waits on none; --dev or the file's setting brings the placeholders back.

#include "app/ad_stand_in.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace {

using app::AdStandInChoice;

// As the rows show, a choice holds --dev, whether there is a window, and the file's setting, in
// that order. Ads are instant when neither --dev nor the setting is on; the overlay needs one of
// them and a window.
TEST(AdStandIn, APlayerSeesNoAdsAndDevOrTheSettingShowsThePlaceholdersInAWindow) {
  struct Case {
    const char* run;
    AdStandInChoice choice;
    bool instant, drawOverlay;
  } cases[] = {
      {"a player's window", {false, true, false}, true, false},
      {"a player's headless run", {false, false, false}, true, false},
      {"--dev in a window", {true, true, false}, false, true},
      {"--dev headless", {true, false, false}, false, false},
      {"the file's setting in a window", {false, true, true}, false, true},
      {"the file's setting headless", {false, false, true}, false, false},
  };
  for (const Case& c : cases) {
    const engine::ads::AdsSettings s = app::adStandInSettings({}, c.choice);
    EXPECT_EQ(s.instant, c.instant) << c.run;
    EXPECT_EQ(s.drawOverlay, c.drawOverlay) << c.run;
    // The settings passed in are the defaults, so an unchanged latency equals the default one.
    EXPECT_EQ(s.fillLatencySeconds, engine::ads::AdsSettings{}.fillLatencySeconds) << c.run << ": timings kept";
  }
}

// A missing key is simply off, without a warning. A value of the wrong type, at either level, is
// off too but must be reported.
TEST(AdStandIn, TheFilesSettingIsReadAndABadValueIsReportedAndTakenAsOff) {
  struct Case {
    const char* file;
    bool placeholders, warns;
  } cases[] = {
      {R"({})", false, false},
      {R"({"standIn": {}})", false, false},
      {R"({"standIn": {"placeholders": true}})", true, false},
      {R"({"standIn": {"placeholders": false}})", false, false},
      {R"({"standIn": {"placeholders": "yes"}})", false, true},
      {R"({"standIn": true})", false, true},
  };
  for (const Case& c : cases) {
    // Without this, a warning from an earlier row would count for the later ones.
    engine::log::clearCaptured();
    EXPECT_EQ(app::placeholdersSetting(nlohmann::json::parse(c.file)), c.placeholders) << c.file;
    EXPECT_EQ(engine::log::captured().find("/standIn/placeholders") != std::string::npos, c.warns) << c.file;
  }
}

}  // namespace
