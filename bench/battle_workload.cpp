// The shared battle workload (battle-workload.json beside this file): a
// 100 x 100 ground with 20 boxes, N zombies walking from five spawn points
// to the origin, one camera ray per frame, 1200 frames of 1/60 s, run
// through the game's own zombie logic, navigation agents and physics.
//
// Per N and crowd rate (BattleWorkload/N/H: the crowd stepped H times a
// second; 60 steps it every frame, the figure that compares like for like):
// milliseconds per frame over every frame of a run, the first included
// (mean, median, 99th percentile, slowest), how many zombies chased (were
// given a destination) and struck, the strikes, peak memory of the process
// so far, the mesh bake time, and the mean time per frame spent in the
// crowd step and in the physics step. The benchmark's median aggregate is
// the median over runs.
//
// The game's zombies come in three variants, one of which runs at 2.5; the
// workload walks everyone at 1.5, so every zombie here is the walking variant.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numeric>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/enemy_controller.h"
#include "app/components.h"
#include "platform/anim/anim.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"

namespace {

using nlohmann::json;

const json& workload() {
  static const json doc = [] {
    std::ifstream in(BENCH_DIR "/battle-workload.json");
    return json::parse(in);
  }();
  return doc;
}

engine::Vec3 vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

void addBox(engine::World& world, const char* name, const engine::Vec3& centre, const engine::Vec3& halfExtents) {
  engine::GameObject& o = world.createObject(name);
  o.transform().setPosition(centre);
  o.addComponent<engine::BoxCollider>().size = halfExtents * 2.0f;
}

void buildGround(engine::World& world) {
  const json& w = workload();
  addBox(world, "Ground", vec(w["ground"]["centre"]), vec(w["ground"]["half_extents"]));
  for (const json& box : w["obstacles"]) addBox(world, "Box", vec(box["centre"]), vec(box["half_extents"]));
  engine::GameObject& surface = world.createObject("NavSettings");
  auto& s = surface.addComponent<engine::NavMeshSurface>();
  s.agentRadius = w["agent"]["radius"].get<float>();
  s.agentHeight = w["agent"]["height"].get<float>();
  s.agentMaxClimb = w["agent"]["max_climb"].get<float>();
  s.cellSize = w["navmesh"]["cell_size"].get<float>();
  s.cellHeight = w["navmesh"]["cell_height"].get<float>();
  world.createObject("Zombies_Target").transform().setPosition(vec(w["target"]));
}

EnemyController& addZombie(engine::World& world, const engine::Vec3& at) {
  const json& agent = workload()["agent"];
  engine::GameObject& z = world.createObject("MaleZombie(Clone)");
  z.setTag("Enemy");
  z.transform().setPosition(at);
  auto& box = z.addComponent<engine::BoxCollider>();
  box.size = vec(agent["box_size"]);
  box.center = {0, box.size.y / 2, 0};
  z.addComponent<engine::Rigidbody>().isKinematic = true;
  auto& a = z.addComponent<engine::NavMeshAgent>();
  a.speed = agent["speed"].get<float>();
  a.radius = agent["radius"].get<float>();
  a.height = agent["height"].get<float>();
  a.stoppingDistance = 1.0f;
  z.addComponent<engine::ClipPlayer>().clips = {"walk", "run", "attack1", "attack2", "idle", "crouch", "eat1"};
  return z.addComponent<EnemyController>();
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Time spent inside one engine hook over a run, through probes placed
// before and after it.
class HookTimer {
 public:
  HookTimer(engine::World& world, engine::FrameHook slot) {
    world.addHook(slot, [this] { start_ = std::chrono::steady_clock::now(); }, engine::HookPlace::Before);
    world.addHook(slot, [this] { total_ += std::chrono::steady_clock::now() - start_; }, engine::HookPlace::After);
  }
  double meanMs(int frames) const {
    return std::chrono::duration<double, std::milli>(total_).count() / frames;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::duration total_{};
};

// Per zombie: whether it ever chased and ever struck, and its strikes.
struct Tally {
  std::vector<char> armed, chased, struck;
  long strikes = 0;

  explicit Tally(std::size_t zombies) : armed(zombies, 1), chased(zombies, 0), struck(zombies, 0) {}
  void look(const std::vector<EnemyController*>& horde) {
    for (std::size_t i = 0; i < horde.size(); ++i) {
      const EnemyController& z = *horde[i];
      const bool nowArmed = z.attackAgain;
      if (armed[i] && !nowArmed) {
        ++strikes;
        struck[i] = 1;
      }
      armed[i] = nowArmed;
      if (!chased[i]) chased[i] = z.gameObject().getComponent<engine::NavMeshAgent>()->destination().has_value();
    }
  }
  static double count(const std::vector<char>& flags) { return static_cast<double>(std::count(flags.begin(), flags.end(), 1)); }
};

// The value below which `fraction` of the frames lie (nearest rank).
double percentile(std::vector<double> ms, double fraction) {
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(ms.size())));
  const std::size_t at = std::clamp<std::size_t>(rank, 1, ms.size()) - 1;
  std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(at), ms.end());
  return ms[at];
}

void report(benchmark::State& state, const std::vector<double>& frameMs, const Tally& tally) {
  state.counters["mean_ms"] = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
  state.counters["median_ms"] = percentile(frameMs, 0.5);
  state.counters["p99_ms"] = percentile(frameMs, 0.99);
  state.counters["slowest_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
  state.counters["chased"] = Tally::count(tally.chased);
  state.counters["struck"] = Tally::count(tally.struck);
  state.counters["strikes"] = static_cast<double>(tally.strikes);
}

void BattleWorkload(benchmark::State& state) {
  engine::log::setQuiet(true);
  app::registerComponents();
  engine::Random::seed(1);
  auto store = engine::makeMemoryPrefStore();
  engine::Prefs::use(store.get());
  const json& w = workload();
  const auto zombies = static_cast<int>(state.range(0));
  const float crowdStep = 1.0f / static_cast<float>(state.range(1));
  const int frames = w["frames"].get<int>();
  const double dt = w["frame_s"].get<double>();
  const engine::Vec3 rayOrigin = vec(w["camera_ray"]["origin"]);
  const engine::Vec3 rayDirection = glm::normalize(vec(w["camera_ray"]["towards"]) - rayOrigin);
  const float rayLength = w["camera_ray"]["length"].get<float>();

  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    buildGround(*world);
    auto& nav = world->service<engine::NavWorld>();
    nav.bake(world->activeScene());
    nav.setCrowdStep(crowdStep);
    std::vector<EnemyController*> horde;
    const auto& spawns = w["spawn_points"];
    for (int i = 0; i < zombies; ++i) horde.push_back(&addZombie(*world, vec(spawns[static_cast<std::size_t>(i % 5)])));
    Tally tally(horde.size());
    HookTimer crowdTime(*world, engine::FrameHook::CrowdStep);
    HookTimer physicsTime(*world, engine::FrameHook::PhysicsStep);
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(frames));
    state.ResumeTiming();

    for (int f = 0; f < frames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      world->step(dt);
      auto hit = engine::Physics::raycast(rayOrigin, rayDirection, rayLength);
      benchmark::DoNotOptimize(hit);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      // The first frame draws each zombie's variant: everyone walks.
      if (f == 0)
        for (EnemyController* z : horde) z->temp = 0;
      tally.look(horde);
    }

    state.PauseTiming();
    report(state, frameMs, tally);
    state.counters["crowd_ms"] = crowdTime.meanMs(frames);
    state.counters["physics_ms"] = physicsTime.meanMs(frames);
    state.counters["bake_ms"] = nav.stats().lastBakeMs;
    world.reset();
    state.counters["peak_MB"] = peakMegabytes();
    state.ResumeTiming();
  }
  engine::Prefs::use(nullptr);
}

BENCHMARK(BattleWorkload)
    ->ArgsProduct({{10, 100, 1000, 5000}, {60, 20}})
    ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
