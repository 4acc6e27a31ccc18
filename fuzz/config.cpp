// The game's configuration files (game.json, ads.json; the first input
// byte picks which), read as the game and the ad manager read them.

#include <string_view>

#include "core/game_config.h"
#include "fuzz_support.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "services/ads_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({"config"});
  static engine::World& world = fuzz::worldOver(assets);
  if (size == 0) return 0;
  if (data[0] & 1) {
    game_config::progressionFrom(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "game.json");
  } else {
    assets.write("config/ads.json", data + 1, size - 1);
    engine::GameObject& holder = world.createObject("Ads");
    holder.addComponent<AdsManager>();  // reads the file when it wakes
    world.destroy(holder);
    world.step(1.0 / 60);  // gone at the frame's end, so the next one is the single instance again
  }
  return 0;
}
