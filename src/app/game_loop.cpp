#include "app/game_loop.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

#include "app/ad_stand_in.h"
#include "app/autoplay.h"
#include "app/battle_recorder.h"
#include "app/battle_summary.h"
#include "app/components.h"
#include "app/data_dir_lock.h"
#include "app/menu_autoplay.h"
#include "app/replay_folder.h"
#include "app/replay_player.h"
#include "app/stage_autoplay.h"
#include "app/unsaved_progress_banner.h"
#include "app/window_loop.h"
#include "core/game_controller.h"
#include "core/game_services_config.h"
#include "core/keys.h"
#include "core/language_codes.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/gameservices/gameservices.h"
#include "platform/log/log.h"
#include "platform/nav/nav.h"
#include "platform/net/links.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/text/localization.h"

namespace app {
namespace {

std::atomic<bool> g_stopSignal{false};

void onStopSignal(int) { g_stopSignal = true; }

// The log of this run and of the three before it.
constexpr int kKeptOldLogs = 3;

void prepareLog(const Options& options, const std::filesystem::path& dataDir) {
  engine::log::setLevel(options.dev ? engine::log::Level::Debug : engine::log::Level::Info);
  const std::filesystem::path file = dataDir / "grimfield.log";
  engine::log::rotateFiles(file, kKeptOldLogs);
  engine::log::setFile(file);
}

void seedRandomness(const Options& options) {
  if (options.seed) engine::Random::seed(*options.seed);
  else engine::Random::seedFromSystem();
  engine::log::info("random seed ", engine::Random::currentSeed());
}

bool runIsOver(const Options& options, engine::Clock& clock) {
  if (g_stopSignal || engine::Device::quitRequested()) return true;
  if (options.frames && clock.frameCount() >= *options.frames) return true;
  if (options.seconds && clock.realtimeSinceStartup() + 1e-9 >= *options.seconds) return true;
  return false;
}

// Headless: a fixed frame time (a replay's recorded ones), as fast as it
// goes. With a window, the window's loop.
int runFrames(const Options& options, engine::World& world, WindowLoop* window, ReplayPlayer* replay) {
  auto over = [&] { return runIsOver(options, world.clock()) || (replay && replay->done()); };
  if (window) return window->run(over);
  while (!over()) world.step(replay ? replay->nextFrame(world) : kFrameSeconds);
  return 0;
}

// Started at the splash or the menu, the bot goes through the menus and
// plays battle after battle; started in a battle, it plays that one and ends the run.
bool startsInMenus(const Options& options) { return options.scene == "Splash" || options.scene == "Main_MenuS"; }

// The stage menu, its loader, a region battle or the results screen.
bool startsInStageFlow(const Options& options) {
  const std::string& scene = options.scene;
  return scene == "Menu" || scene == "Loading" || scene == "GameOver" || scene.starts_with("GamePlayRegion");
}

// Without the bot, each battle's summary line is written all the same, in
// the bot's place, so a replay of a player's battle can be held against it.
void addAutoplay(const Options& options, engine::World& world) {
  if (options.autoplay == Options::Autoplay::Off) {
    engine::GameObject& summary = world.createObject("-AutoPlayer");
    world.dontDestroyOnLoad(summary);
    summary.addComponent<BattleSummaryLog>();
    return;
  }
  engine::GameObject& bot = world.createObject("-AutoPlayer");
  world.dontDestroyOnLoad(bot);
  // The stage flow's bot brings a battle bot into each region battle itself.
  if (startsInStageFlow(options)) {
    bot.addComponent<StageAutoPlayer>().fires = options.autoplay == Options::Autoplay::Fire;
    return;
  }
  AutoPlayer& battleBot = bot.addComponent<AutoPlayer>();
  battleBot.fires = options.autoplay == Options::Autoplay::Fire;
  if (!startsInMenus(options)) return;
  battleBot.quitAtEnd = false;
  bot.addComponent<MenuAutoPlayer>();
}

void addUnsavedProgressBanner(engine::World& world) {
  engine::GameObject& holder = world.createObject("-UnsavedProgressBanner");
  world.dontDestroyOnLoad(holder);
  holder.addComponent<UnsavedProgressBanner>();
}

// The local game-services provider keeps its own file beside the store.
std::unique_ptr<engine::gameservices::Provider> openGameServices(const std::filesystem::path& dataDir) {
  auto provider = engine::gameservices::Provider::openFile(dataDir / "gameservices.db");
  if (provider) provider->configure(game_config::gameServices().provider);
  engine::gameservices::Provider::use(provider.get());
  return provider;
}

// A replay's own folder for the lock, the log and the game-services file:
// it never touches the player's.
std::filesystem::path scratchDataDir() {
  return std::filesystem::temp_directory_path() / ("grimfield-replay-" + std::to_string(::getpid()));
}

std::unique_ptr<ReplayPlayer> readReplayFile(const Options& options, int& status) {
  if (options.replay.empty()) return nullptr;
  ReadReplay read = readReplay(options.replay);
  if (!read.replay) {
    std::cerr << "grimfield: cannot play the replay: " << read.error << "\n";
    status = 1;
    return nullptr;
  }
  return std::make_unique<ReplayPlayer>(std::move(*read.replay));
}

// A replay's window is the recorded screen's size, and its frames come from the file.
std::unique_ptr<WindowLoop> openWindow(const Options& options, engine::World& world, ReplayPlayer* replay) {
  if (!replay) return WindowLoop::open(options, world);
  Options sized = options;
  sized.width = replay->replay().screenWidth;
  sized.height = replay->replay().screenHeight;
  return WindowLoop::open(sized, world, [replay, &world] { return replay->nextFrame(world); });
}

void addFrameHooks(engine::World& world, std::unique_ptr<engine::gameservices::Provider>& gameServices) {
  world.addHook(engine::FrameHook::StoreCommit, [] { engine::Prefs::commit(); });
  world.addHook(engine::FrameHook::GameServicesUpdate, [&world, &gameServices] {
    if (gameServices) gameServices->update(world.clock().realtimeSinceStartup());
  });
}

int runWorld(const Options& options, const std::filesystem::path& dataDir, std::unique_ptr<engine::gameservices::Provider>& gameServices,
             ReplayPlayer* replay) {
  engine::World world;
  engine::log::info("assets from ", world.assetsDir().string());
  addFrameHooks(world, gameServices);
  Game_Controller::Instance().selected_Level = options.level;
  // Made before the first scene, so each scene's navigation mesh is read
  // (or baked) as the scene loads, not at its first spawn mid-battle.
  world.service<engine::NavWorld>();
  // The replay's bot stands where the autoplay bot (or a player's summary) stood.
  if (!replay) addAutoplay(options, world);
  else if (!replay->prepare(world)) return 1;
  addUnsavedProgressBanner(world);
  std::unique_ptr<WindowLoop> window;
  if (!options.headless && !(window = openWindow(options, world, replay))) return 1;
  if (window) engine::net::setOpensBrowser(!replay);
  const bool dev = replay ? replay->replay().dev : options.dev;
  const bool adsInWindow = replay ? replay->replay().window : window != nullptr;
  configureAdStandIn(world, dev, adsInWindow);
  if (!replay) world.service<BattleRecorder>().start(replayFolder(dataDir), dev, adsInWindow);
  if (auto error = world.loadSceneNow(replay ? replay->replay().scene : options.scene)) {
    engine::log::error("cannot start: ", *error);
    return 1;
  }
  int status = runFrames(options, world, window.get(), replay);
  engine::log::info("stopped after ", world.clock().frameCount(), " frames, ", world.clock().realtimeSinceStartup(), " s");
  if (replay && status == 0) status = replay->finish();
  return status;
}

// Every scene opens in the player's language, also one started directly
// (the stage flow and the battles have no language menu of their own).
void applyStoredLanguage() { engine::Localization::setLanguage(languageCode(keys::read(keys::Language))); }

}  // namespace

int runGame(const Options& options) {
  int status = 0;
  const std::unique_ptr<ReplayPlayer> replay = readReplayFile(options, status);
  if (status != 0) return status;
  const std::filesystem::path dataDir =
      replay ? scratchDataDir() : options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  {
    // Before the log: the log file and the store belong to the copy that holds the lock.
    DataDirLock lock;
    if (std::optional<std::string> refusal = lock.acquire(dataDir)) {
      engine::log::error("cannot start: ", *refusal);
      return 1;
    }
    prepareLog(options, dataDir);
    engine::Device::setDevMode(replay ? replay->replay().dev : options.dev);
    engine::Device::clearQuitRequest();
    if (!replay) seedRandomness(options);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    auto store = replay ? replay->makeStore() : engine::openPrefStore(dataDir / "prefs.db");
    engine::Prefs::use(store.get());
    applyStoredLanguage();
    auto gameServices = openGameServices(dataDir);
    registerComponents();
    engine::Audio::useSoundDevice(!options.headless);

    status = runWorld(options, dataDir, gameServices, replay.get());
    // Whatever the last frame and the teardown wrote reaches the file.
    engine::Prefs::commit();
    engine::Prefs::use(nullptr);
    engine::gameservices::Provider::use(nullptr);
  }
  if (replay) {
    engine::log::setFile({});
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  return status;
}

}  // namespace app
