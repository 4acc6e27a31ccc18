/*
 * Turns the stored stage flags into a scene name and loads that scene in the background. Start
 * launches a routine that first makes sure the sound object can hear, then lets a set flag replace
 * levelToLoad, then polls the load once a frame. The poll ends on success or failure, and a
 * failure is logged.
 */
#include "menus/stage/region_loader.h"

#include <array>

#include "core/keys.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"

ENGINE_REFLECT(Loading) {
  r.field("levelToLoad", &Loading::levelToLoad);
  r.field("progressBar", &Loading::progressBar);
}

std::string_view Loading::regionScene(int stage) {
  static constexpr std::array<std::string_view, keys::kStageCount> kRegions{
      "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",   "GamePlayRegion05new",
      "GamePlayRegion04new", "GamePlayRegion06new", "GamePlayRegion07new"};
  if (stage < 1 || stage > keys::kStageCount) return {};
  // Stage 4 reads index 3, "GamePlayRegion05new".
  return kRegions[static_cast<std::size_t>(stage - 1)];
}

std::optional<std::string> Loading::sceneFromFlags() {
  std::optional<std::string> chosen;
  // The loop does not stop at a match, so with flags 2 and 5 both set, stage 5 wins and
  // "GamePlayRegion04new" is loaded.
  for (int stage = 1; stage <= keys::kStageCount; ++stage)
    if (engine::Prefs::getInt(keys::isFromStageKey(stage), 0) == 1) chosen = std::string(regionScene(stage));
  return chosen;
}

void Loading::Start() { startRoutine("loadRegion", loadRegion()); }

engine::Routine Loading::loadRegion() {
  // Added only when absent, so the object does not end up with a second listener.
  if (engine::GameObject* sound = engine::GameObject::find("SoundController"))
    if (!sound->getComponent<engine::AudioListener>()) sound->addComponent<engine::AudioListener>();
  if (std::optional<std::string> region = sceneFromFlags()) levelToLoad = *region;
  const auto load = engine::World::current()->loadSceneAsync(levelToLoad);
  while (!load->isDone() && !load->failed()) {
    if (progressBar) progressBar->setFillAmount(load->progress());
    co_await engine::NextFrame{};
  }
  // The scene stays, so the player is not left in a dead end without a word.
  if (load->failed()) engine::log::error("Loading: cannot load \"", levelToLoad, "\": ", load->error());
}
