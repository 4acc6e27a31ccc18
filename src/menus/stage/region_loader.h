#pragma once
// Loading: the region loader of the scene "Loading". It reads which stage
// the stage menu chose (the flags "isFromStage01" … "isFromStage07") and
// loads that stage's region scene over several frames, while the scene
// shows its loading picture and `progressBar` follows the load.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class Loading : public engine::Component {
  ENGINE_COMPONENT(Loading, engine::Component)

  std::string levelToLoad;  // the scene's choice, kept when no stage flag is set
  engine::Ref<engine::ui::Image> progressBar;  // its fill follows the load (0..1); optional

  void Start() override;

  // The region scene of stage 1 … 7 (stage 4 plays region 05, stage 5 region 04).
  static std::string_view regionScene(int stage);
  // The scene the stored flags choose: the last stage whose flag is 1, or
  // nothing when none is.
  static std::optional<std::string> sceneFromFlags();

 private:
  engine::Routine loadRegion();
};
