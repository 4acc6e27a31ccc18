#include "battle/shown_in_levels.h"

#include <algorithm>

#include "core/game_controller.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(ShownInLevels) { r.field("levels", &ShownInLevels::levels); }

// At Start, not Awake: by then every Awake of the scene has run, the region
// battle's setting of the level among them.
void ShownInLevels::Start() {
  if (levels.empty()) return;
  const int level = Game_Controller::Instance().selected_Level;
  if (std::find(levels.begin(), levels.end(), level) == levels.end()) gameObject().setActive(false);
}
