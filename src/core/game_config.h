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
// The same for a configuration file's text, `name` naming it in messages.
std::optional<nlohmann::json> parseText(std::string_view text, std::string_view name);

// From game.json, read once.

struct Progression {
  int missions = 5;          // missions of the screen-stack menus
  int levelsPerMission = 10;
};

const Progression& progression();
// game.json's text read into a Progression; a malformed file (or one bad
// member) gives the built-in values after an error line.
Progression progressionFrom(std::string_view text, std::string_view name);

}  // namespace game_config
