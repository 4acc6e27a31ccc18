#pragma once
// Records every battle of a run into its replay file (see replay_file.h):
// when a battle scene loads it notes where the battle starts, then every
// frame what came in from outside, and the battle's summary line. The file
// is written when the battle's scene goes (or the run ends), into the
// replay folder beside the store, which keeps the newest 20.

#include <filesystem>
#include <optional>
#include <string>

#include "app/bot_actions.h"
#include "app/replay_file.h"
#include "platform/device/device.h"
#include "platform/scene/world.h"

class BattleRecorder : public engine::WorldService {
 public:
  explicit BattleRecorder(engine::World& world);
  ~BattleRecorder() override;

  // Starts recording into `folder`; `dev` and `window` are the ad
  // stand-in's form in this run.
  void start(const std::filesystem::path& folder, bool dev, bool window);

  void noteBotAction(BotAction action);
  void noteSummary(const std::string& line);

 private:
  void onScene(engine::Scene& scene, engine::SceneEvent event);
  void begin(const std::string& scene);
  void recordFrame();
  void finish();

  engine::World& world_;
  std::filesystem::path folder_;
  bool dev_ = false, window_ = false;
  engine::World::HookId frameHook_ = 0, sceneHook_ = 0;
  std::optional<app::Replay> battle_;  // the battle being recorded
  engine::DateTime began_;
  bool sentToBackground_ = false;  // since the last frame
  bool leaving_ = false;           // the battle's scene went: written as the next frame begins
  std::pair<int, int> screen_{0, 0};
};
