#pragma once
// The game's own settings that are not the player's: read once from
// assets/config/game.json. A missing or broken file is reported and the
// built-in values below are used, so the game still runs.

namespace game_config {

struct Progression {
  int missions = 5;          // missions of the screen-stack menus
  int levelsPerMission = 10;
};

const Progression& progression();

}  // namespace game_config
