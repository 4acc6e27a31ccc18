#pragma once
// The game-services identifiers and the local provider's behaviour:
// assets/config/gameservices.json, read once.

#include <string>
#include <vector>

#include "platform/gameservices/gameservices.h"

namespace game_config {

struct GameServices {
  engine::gameservices::Settings provider;  // its achievements in threshold order, 400 to 1200
  std::string menuLeaderboard;
  std::string stageLeaderboard;
};

const GameServices& gameServices();

}  // namespace game_config
