#pragma once
// How the local ad networks present ads in this run. This build has no
// real ad network, so a player sees nothing of them: the instant form,
// where every ad completes at once. With --dev, or "standIn":
// {"placeholders": true} in assets/config/ads.json, the timed form, whose
// placeholders and timings show in a window.

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/ads.h"

namespace app {

struct AdStandInChoice {
  bool dev = false;           // --dev
  bool window = false;        // a window, not headless
  bool placeholders = false;  // the file's "standIn.placeholders"
};

// `settings` with the form chosen.
engine::ads::AdsSettings adStandInSettings(engine::ads::AdsSettings settings, const AdStandInChoice& choice);

// The file's "standIn.placeholders": false when absent; a value that is
// not true or false is reported and taken as false.
bool placeholdersSetting(const nlohmann::json& adsFile);

// Reads the file and configures the world's ad networks.
void configureAdStandIn(engine::World& world, bool dev, bool window);

}  // namespace app
