// Navigation in the battle workload: a 100 x 100 ground, 20 crates of
// 2 x 2 x 2, five spawn points on a circle of 28 around the target at the
// origin. N zombies (agent i at spawn point i mod 5, all at frame 0, speed
// 1.5, radius 0.3) walk to the target for 1200 frames of 1/60 s: each frame
// each measures its distance d to the target, sets its destination while
// 3.5 < d <= 30, and strikes while d < 1.5, at most once per 3 s.
//
//   Bake                  baking the workload's mesh (what a load without a kept file pays)
//   LoadMesh              reading the kept mesh file instead
//   Battle/N/H            one whole run per iteration, the crowd stepping H times a
//                         second (NavWorld::setCrowdStep); counters in milliseconds:
//                         frame_median, frame_mean, frame_slowest (the world's step),
//                         crowd_median, crowd_mean, crowd_slowest (the service's share),
//                         and the strikes of the run
//
// Run by hand: build-*/bench/bench_nav_crowd --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <vector>

#include "platform/log/log.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr std::array<std::array<float, 2>, 20> kCrates{{
    {7.76f, -9.76f},  {8.75f, -19.66f}, {5.12f, -6.5f},   {-12.17f, -6.29f}, {16.28f, -16.36f},
    {-10.11f, 7.18f}, {14.48f, 24.39f}, {15.03f, -1.79f}, {1.95f, 6.27f},    {-12.5f, 10.19f},
    {10.81f, 23.98f}, {-8.55f, -2.73f}, {10.42f, 11.99f}, {-16.36f, -24.21f}, {14.13f, -22.94f},
    {4.87f, -12.72f}, {-5.13f, -15.87f}, {7.3f, 10.83f},  {-9.75f, 23.57f},  {16.73f, -5.5f},
}};
constexpr std::array<Vec3, 5> kSpawns{Vec3(28, 0, 0), Vec3(8.6525f, 0, 26.6296f), Vec3(-22.6525f, 0, 16.458f),
                                      Vec3(-22.6525f, 0, -16.458f), Vec3(8.6525f, 0, -26.6296f)};
constexpr Vec3 kTarget{0, 0, 0};
constexpr int kFrames = 1200;
constexpr double kFrame = 1.0 / 60.0;

// The workload's zombie: approach band, strike band, strike cooldown.
class BenchZombie : public engine::Component {
  ENGINE_COMPONENT(BenchZombie, engine::Component)
  static constexpr float kApproachFrom = 3.5f, kApproachTo = 30, kStrikeBelow = 1.5f, kCooldown = 3;
  engine::NavMeshAgent* agent = nullptr;
  double lastStrike = -1e9;
  int strikes = 0;

  void Update() override {
    const float d = glm::distance(transform().position(), kTarget);
    if (d > kApproachFrom && d <= kApproachTo) agent->setDestination(kTarget);
    const double now = engine::Time::time();
    if (d < kStrikeBelow && now - lastStrike >= kCooldown) {
      lastStrike = now;
      ++strikes;
    }
  }
};
ENGINE_REFLECT(BenchZombie) {}

void buildField(engine::World& world) {
  auto box = [&](const char* name, const Vec3& centre, const Vec3& size) {
    engine::GameObject& o = world.createObject(name);
    o.transform().setPosition(centre);
    o.addComponent<engine::BoxCollider>().size = size;
  };
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  for (const auto& c : kCrates) box("Crate", {c[0], 1, c[1]}, Vec3(2));
}

struct Times {
  std::vector<double> ms;
  double median() {
    std::vector<double> sorted = ms;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2];
  }
  double mean() const { return std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size()); }
  double slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void Bake(benchmark::State& state) {
  engine::log::setQuiet(true);
  engine::World world;
  engine::NavWorld& nav = world.service<engine::NavWorld>();
  buildField(world);
  for (auto _ : state) {
    nav.bake(world.activeScene());
    state.SetIterationTime(nav.stats().lastBakeMs / 1000.0);
  }
}
BENCHMARK(Bake)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadMesh(benchmark::State& state) {
  engine::log::setQuiet(true);
  const auto assets = std::filesystem::temp_directory_path() / ("grimfield-navbench-" + std::to_string(::getpid()));
  {
    engine::World world{engine::WorldOptions{assets}};
    buildField(world);
    world.service<engine::NavWorld>().saveMeshFile(world.activeScene());
  }
  engine::World world{engine::WorldOptions{assets}};
  engine::NavWorld& nav = world.service<engine::NavWorld>();
  buildField(world);
  for (auto _ : state) {
    if (!nav.loadOrBake(world.activeScene()) || nav.meshSource() != engine::NavWorld::MeshSource::File)
      state.SkipWithError("the kept mesh was not used");
    state.SetIterationTime(nav.stats().lastLoadMs / 1000.0);
  }
  std::filesystem::remove_all(assets);
}
BENCHMARK(LoadMesh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void Battle(benchmark::State& state) {
  engine::log::setQuiet(true);
  const int count = static_cast<int>(state.range(0));
  const float crowdStep = 1.0f / static_cast<float>(state.range(1));
  Times frames, crowd;
  int strikes = 0;
  for (auto _ : state) {
    engine::World world;
    Clock::time_point crowdStart;
    using engine::FrameHook, engine::HookPlace;
    world.addHook(FrameHook::CrowdStep, [&] { crowdStart = Clock::now(); }, HookPlace::Before);
    engine::NavWorld& nav = world.service<engine::NavWorld>();
    world.addHook(FrameHook::CrowdStep, [&] { crowd.ms.push_back(msBetween(crowdStart, Clock::now())); }, HookPlace::After);
    nav.setCrowdStep(crowdStep);
    buildField(world);
    nav.bake(world.activeScene());
    std::vector<BenchZombie*> zombies;
    for (int i = 0; i < count; ++i) {
      engine::GameObject& o = world.createObject("Zombie");
      o.transform().setPosition(kSpawns[static_cast<std::size_t>(i) % kSpawns.size()]);
      auto& agent = o.addComponent<engine::NavMeshAgent>();
      agent.speed = 1.5f;
      agent.radius = 0.3f;
      agent.height = 1.8f;
      auto& zombie = o.addComponent<BenchZombie>();
      zombie.agent = &agent;
      zombies.push_back(&zombie);
    }
    for (int f = 0; f < kFrames; ++f) {
      const auto start = Clock::now();
      world.step(kFrame);
      frames.ms.push_back(msBetween(start, Clock::now()));
    }
    for (const BenchZombie* z : zombies) strikes += z->strikes;
  }
  state.counters["frame_median"] = frames.median();
  state.counters["frame_mean"] = frames.mean();
  state.counters["frame_slowest"] = frames.slowest();
  state.counters["crowd_median"] = crowd.median();
  state.counters["crowd_mean"] = crowd.mean();
  state.counters["crowd_slowest"] = crowd.slowest();
  state.counters["strikes"] = strikes / static_cast<double>(state.iterations());
}
BENCHMARK(Battle)
    ->ArgsProduct({{10, 100, 1000, 5000}, {60, 30, 20}})
    ->ArgNames({"agents", "steps_per_s"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
