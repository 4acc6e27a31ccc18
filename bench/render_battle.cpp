// The battle drawn at 1280 x 720 on whatever GL the machine has (Mesa
// llvmpipe on the build machines; SDL's offscreen driver when there is no
// X display): the GamePlay scene with N zombies placed in view, 8 to 20
// units ahead of the player, walking in. One iteration is one window
// frame: World::step of 1/60 s, the renderer's frame, the wait until the
// GPU has drawn it, and the buffer swap.
//
// BM_BattleFrame: a dry level, with the mini-map or without. BM_StormFrame: a level fought in the rain,
// held at its heaviest, with 20 gunmen besides the zombies (the level's
// own four and stand-ins); the mini-map's
// camera draws in both (the stored setting is on by default).
//
// Counters: frames per second, and milliseconds per frame of the step
// (logic and physics) and of drawing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/components.h"
#include "core/game_controller.h"
#include "effects/rain.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_registry.h"
#include "platform/render/renderer.h"
#include "platform/render/gl_renderer.h"
#include "platform/device/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/window/window.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct Display {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::GlRenderer> renderer;

  static Display& get() {
    static Display d = [] {
      const char* display = std::getenv("DISPLAY");
      if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
      Display made;
      made.window = engine::Window::open({1280, 720, false, false, "bench"});
      if (made.window) made.renderer = engine::GlRenderer::create(GRIMFIELD_ASSETS_DIR, made.window->isGles());
      return made;
    }();
    return d;
  }
};

// Zombies of the four kinds in rows across the view, nearest 8 units ahead.
void placeZombies(engine::World& world, int count) {
  static const char* kinds[] = {"MaleZombie", "Zombie_3", "zdog_fbx", "Zombie_4"};
  const engine::Transform& eye = engine::Camera::main()->transform();
  const engine::Vec3 forward = glm::normalize(engine::Vec3(eye.forward().x, 0, eye.forward().z));
  const engine::Vec3 right(forward.z, 0, -forward.x);
  const int perRow = 10;
  for (int i = 0; i < count; ++i) {
    std::string error;
    auto kind = world.templates().get(kinds[i % 4], error);
    if (!kind) return engine::log::error("bench: ", error);
    const float across = (static_cast<float>(i % perRow) - (perRow - 1) / 2.0f) * 1.4f;
    const float ahead = 8 + 1.2f * static_cast<float>(i / perRow);
    engine::Vec3 at = eye.position() + forward * ahead + right * across;
    at.y = 0;
    world.instantiate(*kind, at, engine::lookRotation(-forward));
  }
}

// Gunmen crouched in a row behind the zombies, besides the level's own. The
// village's gunmen are scene objects, with no template to copy, so these
// are stand-ins with their mesh and none of their logic: the figure counts
// the step of the level's own gunmen only.
void placeGunmen(engine::World& world, int count) {
  const engine::Transform& eye = engine::Camera::main()->transform();
  const engine::Vec3 forward = glm::normalize(engine::Vec3(eye.forward().x, 0, eye.forward().z));
  const engine::Vec3 right(forward.z, 0, -forward.x);
  for (int i = 0; i < count; ++i) {
    engine::GameObject& gunman = world.createObject("Gunman");
    const float across = (static_cast<float>(i) - (count - 1) / 2.0f) * 1.6f;
    engine::Vec3 at = eye.position() + forward * 22.0f + right * across;
    at.y = 0;
    gunman.transform().setPosition(at);
    gunman.transform().setRotation(engine::lookRotation(-forward));
    gunman.addComponent<engine::MeshRenderer>().mesh = "gunman";
  }
}

// The rain at its heaviest strength for the whole run, instead of a new
// draw every few seconds.
void holdHeaviestRain(engine::World& world) {
  for (engine::Scene* scene : world.scenes())
    for (auto& root : scene->roots())
      for (RainHandler* rain : root->getComponentsInChildren<RainHandler>()) {
        rain->stopRoutine("StartRain");
        if (rain->ref_Rain_Particles) rain->ref_Rain_Particles->emissionRate = 1500;
      }
}

struct Battle {
  int level = 1;
  int zombies = 0;
  int gunmen = 0;
  bool heaviestRain = false;
  bool miniMap = true;  // the stored setting
};

void runBattleFrames(benchmark::State& state, const Battle& battle) {
  Display& d = Display::get();
  if (!d.renderer) {
    state.SkipWithError("no GL context here");
    return;
  }
  engine::log::setQuiet(true);
  app::registerComponents();
  auto store = engine::makeMemoryPrefStore();
  engine::Prefs::use(store.get());
  engine::Prefs::setInt("MapOn", battle.miniMap ? 1 : 0);
  engine::Random::seed(3);
  {
    engine::World world;
    Game_Controller::Instance().selected_Level = battle.level;
    if (auto error = world.loadSceneNow("GamePlay")) {
      state.SkipWithError(error->c_str());
      return;
    }
    world.step(kFrameSeconds);
    placeZombies(world, battle.zombies);
    placeGunmen(world, battle.gunmen);
    if (battle.heaviestRain) holdHeaviestRain(world);
    // Everything awake and walking; a second for the rain to fill the air.
    for (int i = 0; i < 60; ++i) world.step(kFrameSeconds);

    double stepSeconds = 0, drawSeconds = 0;
    for (auto _ : state) {
      const auto t0 = Steady::now();
      world.step(kFrameSeconds);
      const auto t1 = Steady::now();
      d.renderer->render(world);
      d.renderer->finish();
      d.window->swapBuffers();
      const auto t2 = Steady::now();
      stepSeconds += std::chrono::duration<double>(t1 - t0).count();
      drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["step_ms"] = 1000 * stepSeconds / frames;
    state.counters["draw_ms"] = 1000 * drawSeconds / frames;
    state.counters["instances"] = d.renderer->stats().meshInstances;  // mesh parts drawn in the last frame
    state.counters["draw_calls"] = d.renderer->stats().drawCalls;
    if (const auto* registry = world.findService<engine::DrawRegistry>())
      state.counters["particles"] = registry->liveParticles;
  }
  engine::Prefs::use(nullptr);
}

// Arg 1: the mini-map on (1) or off (0).
void BM_BattleFrame(benchmark::State& state) {
  runBattleFrames(state, {.level = 1, .zombies = static_cast<int>(state.range(0)), .miniMap = state.range(1) != 0});
}

// Level 10 is fought in the rain, with the village's four gunmen: 16
// stand-ins make them 20.
void BM_StormFrame(benchmark::State& state) {
  runBattleFrames(state, {.level = 10, .zombies = static_cast<int>(state.range(0)), .gunmen = 16, .heaviestRain = true});
}

// 240 frames: the 4 s of game time in which the nearest zombies walk from
// 8 to 2 units ahead, so every one stays in view.
BENCHMARK(BM_BattleFrame)->Args({12, 1})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond)->Iterations(240)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_StormFrame)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(240)->Repetitions(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
