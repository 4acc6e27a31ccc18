/*
 * Keeps the player's progress: how many missions and how many levels of each are open. The counts
 * live in the stored preferences, the totals come from the game's configuration, and the selection
 * is held in memory. unlockNextLevel() compares the selection with the stored counts and opens
 * either the next level or the next mission.
 */
#include "core/game_controller.h"

#include <algorithm>

#include "core/game_config.h"
#include "core/keys.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"
#include "platform/store/prefs.h"

ENGINE_REFLECT(Game_Controller) {
  r.op("unlockNextLevel", &Game_Controller::unlockNextLevel);
  r.op("unlockNextMission", &Game_Controller::unlockNextMission);
  r.op("unlockMissionNO", &Game_Controller::unlockMissionNO);
}

Game_Controller::Game_Controller()
    : totalMissions(game_config::progression().missions), totalLevels(game_config::progression().levelsPerMission) {}

int Game_Controller::getAailableMissions() const { return keys::read(keys::UnlockedMissions); }

int Game_Controller::getTotalMissions() const { return totalMissions; }

int Game_Controller::getTotalLevels() const { return totalLevels; }

int Game_Controller::getAvailableLevels() const {
  const int open = engine::Prefs::getInt(keys::missionLevelsKey(selected_Mission), keys::kMissionLevelsAbsent);
  // Capped because the stored count may exceed the configured total: 12 stored with 10 levels
  // gives 10.
  return open < getTotalLevels() ? open : getTotalLevels();
}

void Game_Controller::unlockNextMission() {
  int open = keys::read(keys::UnlockedMissions) + 1;
  // At the last mission the count stays: 5 open of 5 remains 5.
  if (open >= totalMissions) open = totalMissions;
  keys::write(keys::UnlockedMissions, open);
}

// A bought mission opens every mission up to it; buying a lower one after
// a higher one must not close what was paid for.
void Game_Controller::unlockMissionNO(int index) {
  keys::write(keys::UnlockedMissions, std::max(index, keys::read(keys::UnlockedMissions)));
}

void Game_Controller::unlockNextLevel() {
  engine::log::debug("unlockNextLevel: selected level ", selected_Level, ", available levels ", getAvailableLevels());
  // Only winning the highest open level of the mission opens anything.
  if (selected_Level != getAvailableLevels()) return;
  engine::log::debug("unlockNextLevel: level ", selected_Level, " of ", getTotalLevels(), ", mission ", selected_Mission,
                     ", available missions ", getAailableMissions(), " of ", totalMissions);
  const std::string levelsKey = keys::missionLevelsKey(selected_Mission);
  // Last level of the newest open mission: with 10 levels, winning level 10 of mission 2 while 2
  // are open opens mission 3.
  if (selected_Level == getTotalLevels() && selected_Mission == getAailableMissions() &&
      selected_Mission < totalMissions) {
    unlockNextMission();
    return;
  }
  if (selected_Level < getTotalLevels()) {
    engine::Prefs::setInt(levelsKey, selected_Level + 1);
    return;
  }
  // The selection already equals the total here; the write below brings a higher stored count down
  // to it.
  selected_Level = getTotalLevels();
  engine::Prefs::setInt(levelsKey, selected_Level);
}
