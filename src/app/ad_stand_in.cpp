/*
 * Chooses between instant and timed ads from the run's flags and the ads file, then hands the
 * result to the world's ads service.
 */
#include "app/ad_stand_in.h"

#include <nlohmann/json.hpp>

#include "core/game_config.h"
#include "platform/log/log.h"

namespace app {

engine::ads::AdsSettings adStandInSettings(engine::ads::AdsSettings settings, const AdStandInChoice& choice) {
  const bool timed = choice.dev || choice.placeholders;
  settings.instant = !timed;
  // With dev set but no window, ads keep their timing and draw nothing.
  settings.drawOverlay = timed && choice.window;  // headless there is no screen to draw on
  return settings;
}

bool placeholdersSetting(const nlohmann::json& adsFile) {
  const auto standIn = adsFile.find("standIn");
  if (standIn == adsFile.end()) return false;
  if (standIn->is_object()) {
    const auto placeholders = standIn->find("placeholders");
    if (placeholders == standIn->end()) return false;
    if (placeholders->is_boolean()) return placeholders->get<bool>();
  }
  // Reached when standIn is no object or placeholders no boolean; an absent key has already
  // returned false without a warning.
  engine::log::warning("assets/config/ads.json: /standIn/placeholders must be true or false; ads show nothing");
  return false;
}

void configureAdStandIn(engine::World& world, bool dev, bool window) {
  const std::optional<nlohmann::json> file = game_config::readFile("ads");
  const AdStandInChoice choice{dev, window, file && placeholdersSetting(*file)};
  auto& ads = world.service<engine::ads::AdsService>();
  // Starts from the service's current settings, so the other fields keep their values.
  ads.configure(adStandInSettings(ads.settings(), choice));
}

}  // namespace app
