/*
 * Keeps each battle as the state it began from plus one entry per frame, and writes it to a file
 * when it ends. Once start has set the hooks, loading a battle scene opens a record, each frame
 * adds to it, and finish writes and clears it. The note calls add to the open record. An empty
 * battle_ means no battle is being recorded, and frames and notes are then ignored.
 */
#include "app/battle_recorder.h"

#include "app/replay_folder.h"
#include "core/game_controller.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"

BattleRecorder::BattleRecorder(engine::World& world) : world_(world) {}

BattleRecorder::~BattleRecorder() {
  // A battle still open is written first. The hooks capture this object, so they must be gone
  // before it is.
  finish();
  world_.removeHook(frameHook_);
  world_.removeHook(sceneHook_);
  engine::Device::onSentToBackground().remove(this);
}

void BattleRecorder::start(const std::filesystem::path& folder, bool dev, bool window) {
  folder_ = folder;
  dev_ = dev;
  window_ = window;
  // Before the input layer takes the frame's events, so they are all there.
  frameHook_ = world_.addHook(engine::FrameHook::InputFrame, [this] { recordFrame(); }, engine::HookPlace::Before);
  sceneHook_ = world_.addSceneHook([this](engine::Scene& scene, engine::SceneEvent event) { onScene(scene, event); });
  engine::Device::onSentToBackground().add(this, [this] { sentToBackground_ = true; });
}

void BattleRecorder::onScene(engine::Scene& scene, engine::SceneEvent event) {
  // Written a little later, so that a summary made as the scene goes is in.
  if (event == engine::SceneEvent::Unloading && battle_ && scene.name() == battle_->scene) leaving_ = true;
  if (event == engine::SceneEvent::Loaded && app::isBattleScene(scene.name())) begin(scene.name());
}

// The moment the battle's objects are built, before any of them wakes: all
// that the battle reads from outside it is as it will be.
void BattleRecorder::begin(const std::string& scene) {
  // A restart can load the next battle before a frame has closed the last one, so that one is
  // written before emplace would discard it. This also clears leaving_, which would otherwise end
  // the new record at its first frame.
  finish();
  app::Replay& r = battle_.emplace();
  r.scene = scene;
  r.mission = Game_Controller::Instance().selected_Mission;
  r.level = Game_Controller::Instance().selected_Level;
  r.seed = engine::Random::currentSeed();
  r.random = engine::Random::state();
  r.clock = world_.clock().state();
  r.screenWidth = engine::Screen::width();
  r.screenHeight = engine::Screen::height();
  r.dev = dev_;
  r.window = window_;
  r.store = engine::Prefs::current().entries();
  screen_ = {r.screenWidth, r.screenHeight};
  sentToBackground_ = false;
  began_ = engine::DateTime::now();
}

void BattleRecorder::recordFrame() {
  if (leaving_) finish();
  if (!battle_) return;
  app::ReplayFrame& frame = battle_->frames.emplace_back();
  frame.seconds = world_.clock().frameSeconds();
  if (const auto* input = world_.findService<engine::input::Input>()) {
    frame.input.assign(input->queued().begin(), input->queued().end());
    frame.typedText = input->queuedText();
    frame.dropWaiting = input->droppedSinceLastFrame();
  }
  // The flag may be raised at any time between frames; taking and clearing it together puts it in
  // one frame only.
  frame.sentToBackground = std::exchange(sentToBackground_, false);
  const std::pair<int, int> screen{engine::Screen::width(), engine::Screen::height()};
  // A size is noted only when it changes: going from 1280x720 to 1920x1080 marks one frame, and
  // those after it carry none.
  if (screen != screen_) frame.screenSize = screen_ = screen;
}

void BattleRecorder::noteBotAction(BotAction action) {
  // The action joins the newest frame, the one recordFrame opened before input was taken; before
  // the first frame it is dropped.
  if (battle_ && !battle_->frames.empty()) battle_->frames.back().botActions.push_back(action);
}

void BattleRecorder::noteSummary(const std::string& line) {
  if (battle_) battle_->summary = line;
}

void BattleRecorder::finish() {
  leaving_ = false;
  if (!battle_) return;
  const std::filesystem::path file = app::nextReplayFile(folder_, began_);
  const std::string error = app::writeWhole(file, app::replayText(*battle_));
  // Cleared whether or not the write succeeded, so a failed replay is not tried again.
  battle_.reset();
  if (!error.empty()) {
    engine::log::warning("the battle's replay is not kept: ", error);
    return;
  }
  engine::log::info("battle replay kept in ", file.string());
  app::keepNewestReplays(folder_);
}
