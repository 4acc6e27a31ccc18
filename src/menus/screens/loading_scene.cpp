/*
 * Drives a loading screen. Showing it empties the bar and schedules startnextScene, which begins
 * an asynchronous load; Update then copies the progress to the bar each frame. A missing scene
 * entry or a failed load ends in giveUp, which logs the reason and hides the screen.
 */
#include "menus/screens/loading_scene.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/widgets.h"

ENGINE_REFLECT(loadingScene) {
  r.field("ref_Loadig_Bar", &loadingScene::ref_Loadig_Bar);
  r.field("isGamePlay", &loadingScene::isGamePlay);
  r.field("next_Scene", &loadingScene::next_Scene);
  r.field("ref_sceneList", &loadingScene::ref_sceneList);
  r.field("ref_selectSceneType", &loadingScene::ref_selectSceneType);
  r.op("startnextScene", &loadingScene::startnextScene);
}

// Each showing schedules its own load (the first showing is when it is
// first active), so a screen hidden after a failed load can try again.
void loadingScene::OnEnable() {
  showProgress(0);
  invoke("startnextScene", kDelaySeconds);
}

// Hiding the screen within the delay calls the load off. The text must match the one given to
// invoke.
void loadingScene::OnDisable() { cancelInvoke("startnextScene"); }

void loadingScene::startnextScene() {
  // Element 1 is the one loaded, so a list of one entry isn't enough; with isGamePlay set the list
  // isn't used.
  const bool listed = ref_sceneList.size() > 1;
  if (!isGamePlay && !listed) return giveUp("ref_sceneList has no element 1 to load");
  const std::string& scene = isGamePlay ? next_Scene : ref_sceneList[1];
  ref_Loading_Sync = world().loadSceneAsync(scene);
  canLoad = true;
}

void loadingScene::Update() {
  if (!canLoad || !ref_Loading_Sync) return;
  // Checked before the progress is read, because giveUp drops the load.
  if (ref_Loading_Sync->failed())
    return giveUp("scene \"" + ref_Loading_Sync->sceneName() + "\" cannot be loaded: " + ref_Loading_Sync->error());
  showProgress(ref_Loading_Sync->progress());
}

void loadingScene::showProgress(float progress) {
  engine::GameObject* bar = ref_Loadig_Bar.get();
  if (auto* image = bar ? bar->getComponent<engine::ui::Image>() : nullptr) image->setFillAmount(progress);
}

void loadingScene::giveUp(const std::string& why) {
  engine::log::error("loading screen \"", gameObject().name(), "\": ", why, "; staying in this scene");
  // State is cleared before the screen is hidden, so the next showing starts without the failed
  // load, and Update does nothing until a new one begins.
  canLoad = false;
  ref_Loading_Sync.reset();
  gameObject().setActive(false);
}
