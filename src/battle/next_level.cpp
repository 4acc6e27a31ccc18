/*
 * Moves the selection to the next level after a short wait and reloads the active scene.
 */
#include "battle/next_level.h"

#include <algorithm>

#include "core/game_controller.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(Next_Level) { r.op("PlayNextLevel", &Next_Level::PlayNextLevel); }

void Next_Level::PlayNextLevel() { startRoutine("loadNextLevel", loadNextLevel()); }

engine::Routine Next_Level::loadNextLevel() {
  co_await engine::WaitForSeconds(kWaitSeconds);
  Game_Controller& hub = Game_Controller::Instance();
  // Never past the open levels: with 4 open, 3 becomes 4 and 4 stays 4.
  hub.selected_Level = std::min(hub.selected_Level + 1, hub.getAvailableLevels());
  world().reloadActiveScene();
}
