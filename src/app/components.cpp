#include "app/components.h"

#include "app/loop_monitor.h"
#include "core/action_handler.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/template_settings.h"
#include "platform/scene/type_info.h"

namespace app {

void registerComponents() {
  auto& registry = engine::ComponentRegistry::global();
  // core
  registry.add<Game_Controller>();
  registry.add<Template_Settings>();
  registry.add<Constants>();
  registry.add<ActionHandler>();
  registry.add<EventManager>();
  // app
  registry.add<LoopMonitor>();
}

}  // namespace app
