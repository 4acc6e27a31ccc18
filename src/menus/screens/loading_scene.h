#pragma once
// loadingScene: the loading screen. 2 s after it shows, it loads its scene
// over several frames and its bar follows the load.
//
// A scene that cannot be loaded (missing or broken) leaves the running
// scene as it is: the failure is logged, the screen hides itself, and
// showing it again tries again.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

enum class SceneType { none = 0, home = 1, restart = 2, mainUI = 3 };

class loadingScene : public engine::Component {
  ENGINE_COMPONENT(loadingScene, engine::Component)

  static constexpr float kDelaySeconds = 2;  // game time from showing to loading

  engine::Ref<engine::GameObject> ref_Loadig_Bar;  // carries the image whose fill shows the progress
  std::shared_ptr<engine::AsyncSceneLoad> ref_Loading_Sync;
  bool canLoad = false;
  bool isGamePlay = false;                 // true: load next_Scene; false: ref_sceneList[1]
  std::string next_Scene;
  std::vector<std::string> ref_sceneList;  // element 1 is the one loaded
  SceneType ref_selectSceneType = SceneType::none;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void startnextScene();

 private:
  void showProgress(float progress);
  void giveUp(const std::string& why);
};
