#include "app/game_loop.h"

#include <atomic>
#include <csignal>

#include "app/autoplay.h"
#include "app/components.h"
#include "app/data_dir_lock.h"
#include "app/menu_autoplay.h"
#include "app/unsaved_progress_banner.h"
#include "app/window_loop.h"
#include "core/game_controller.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/net/links.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"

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

// Headless: a fixed frame time, as fast as it goes. With a window, the
// window's loop.
int runFrames(const Options& options, engine::World& world, WindowLoop* window) {
  if (window) return window->run([&] { return runIsOver(options, world.clock()); });
  while (!runIsOver(options, world.clock())) world.step(kFrameSeconds);
  return 0;
}

// Started at the splash or the menu, the bot goes through the menus and
// plays battle after battle; started in a battle, it plays that one and ends the run.
bool startsInMenus(const Options& options) { return options.scene == "Splash" || options.scene == "Main_MenuS"; }

void addAutoplay(const Options& options, engine::World& world) {
  if (options.autoplay == Options::Autoplay::Off) return;
  engine::GameObject& bot = world.createObject("-AutoPlayer");
  world.dontDestroyOnLoad(bot);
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

// With a window the local ad networks show their placeholders (and wait
// for a tap to close); headless they stay invisible and close by themselves.
void showAdPlaceholders(engine::World& world) {
  auto& ads = world.service<engine::ads::AdsService>();
  engine::ads::AdsSettings settings = ads.settings();
  settings.drawOverlay = true;
  ads.configure(std::move(settings));
}

}  // namespace

int runGame(const Options& options) {
  const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  // Before the log: the log file and the store belong to the copy that holds the lock.
  DataDirLock lock;
  if (std::optional<std::string> refusal = lock.acquire(dataDir)) {
    engine::log::error("cannot start: ", *refusal);
    return 1;
  }
  prepareLog(options, dataDir);
  engine::Device::setDevMode(options.dev);
  engine::Device::clearQuitRequest();
  seedRandomness(options);
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);

  auto store = engine::openPrefStore(dataDir / "prefs.db");
  engine::Prefs::use(store.get());
  registerComponents();
  engine::Audio::useSoundDevice(!options.headless);

  int status = 0;
  {
    engine::World world;
    engine::log::info("assets from ", world.assetsDir().string());
    world.addHook(engine::FramePhase::FrameEnd, [] { engine::Prefs::commit(); });
    Game_Controller::Instance().selected_Level = options.level;
    addAutoplay(options, world);
    addUnsavedProgressBanner(world);
    std::unique_ptr<WindowLoop> window;
    if (!options.headless && !(window = WindowLoop::open(options, world))) status = 1;
    else if (window) {
      showAdPlaceholders(world);
      engine::net::setOpensBrowser(true);
    }
    if (status != 0) {
      // no window: nothing to run
    } else if (auto error = world.loadSceneNow(options.scene)) {
      engine::log::error("cannot start: ", *error);
      status = 1;
    } else {
      status = runFrames(options, world, window.get());
      engine::log::info("stopped after ", world.clock().frameCount(), " frames, ", world.clock().realtimeSinceStartup(),
                        " s");
    }
  }
  // Whatever the last frame and the teardown wrote reaches the file.
  engine::Prefs::commit();
  engine::Prefs::use(nullptr);
  return status;
}

}  // namespace app
