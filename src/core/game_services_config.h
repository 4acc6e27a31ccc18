#pragma once
// The game-services identifiers and the local provider's behaviour:
// assets/config/gameservices.json, read once.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gameservices/gameservices.h"

namespace game_config {

struct GameServices {
  engine::gameservices::Settings provider;  // its achievements in threshold order, 400 to 1200
  std::string menuLeaderboard;
  std::string stageLeaderboard;
};

const GameServices& gameServices();
// gameservices.json's text read; a malformed file (a member of the wrong
// type) gives the built-in settings after an error line with its path.
GameServices gameServicesFrom(std::string_view text, std::string_view name);

}  // namespace game_config
