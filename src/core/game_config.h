#pragma once
// The game's own settings that are not the player's: files under
// assets/config/. A missing or broken file is reported and built-in values
// are used, so the game still runs.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game_config {

// assets/config/<name>.json as a JSON object, or nullopt after an error
// line naming the file and what is wrong with it.
std::optional<nlohmann::json> readFile(std::string_view name);

// From game.json, read once.

struct Progression {
  int missions = 5;          // missions of the screen-stack menus
  int levelsPerMission = 10;
};

const Progression& progression();
// The file read afresh, each call (progression() keeps its first reading).
Progression readProgression();

}  // namespace game_config
