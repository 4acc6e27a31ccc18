// Cost of rays and of the physics step in a battle-like scene: a ground,
// 20 fixed boxes and N kinematic boxes (zombies) that code moves a little
// every frame, spread over the field or, for the Crowd cases, packed
// shoulder to shoulder around the player as a horde ends up.
//
//   RayAfterMoves/N     move the N boxes, then one ray: the ray pays for
//                       bringing the moved colliders up to date.
//   RayNothingMoved/N   one ray when nothing moved: the cost of noticing that.
//   StepAfterMoves/N    move the N boxes, then one frame holding one fixed
//                       step (sync, Bullet's step, contact reports).
//   StepNothingMoved/N  the same frame when nothing moved.
//   CrowdRayAfterMoves/N, CrowdStepAfterMoves/N   as above, in the crowd.
//   CrowdStepWithACrate/N  the crowd step with one dynamic crate resting
//                       among the zombies, so that Bullet's own step runs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "solid_box.h"

namespace {

using engine::Vec3;

enum class Layout { Spread, Crowd };

// Where the i-th of `movers` zombies stands.
Vec3 placeOf(int i, int movers, Layout layout) {
  if (layout == Layout::Crowd) {
    // A sunflower disc around the origin, 0.3 apart: a horde pressing on
    // its target, each 0.6-wide box overlapping several others.
    constexpr float kSpacing = 0.3f, kGoldenAngle = 2.39996f;
    const float r = kSpacing * std::sqrt(static_cast<float>(i));
    const float a = kGoldenAngle * static_cast<float>(i);
    return {r * std::cos(a), 1, r * std::sin(a)};
  }
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(movers))));
  return {-90.0f + 180.0f * static_cast<float>(i % side) / static_cast<float>(side), 1,
          -90.0f + 120.0f * static_cast<float>(i / side) / static_cast<float>(side)};
}

class Battlefield {
 public:
  explicit Battlefield(int movers, Layout layout = Layout::Spread) {
    engine::log::setQuiet(true);
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 20; ++i)
      box("Crate", {-40.0f + 4.0f * static_cast<float>(i), 1, 30}, Vec3(2));
    for (int i = 0; i < movers; ++i) {
      const Vec3 at = placeOf(i, movers, layout);
      engine::GameObject& zombie = box("Zombie", at, {0.6f, 1.8f, 0.6f});
      zombie.addComponent<engine::Rigidbody>().isKinematic = true;
      zombies_.push_back(&zombie.transform());
      homes_.push_back(at);
    }
    world_.step(0.02);
  }

  // Every zombie shuffles a few centimetres.
  void shuffle() {
    ++frame_;
    const float phase = static_cast<float>(frame_) * 0.05f;
    for (std::size_t i = 0; i < zombies_.size(); ++i)
      zombies_[i]->setPosition(homes_[i] + Vec3(0.2f * std::sin(phase + static_cast<float>(i)), 0, 0));
  }

  // The player's centre-of-screen shot, sweeping across the field.
  std::optional<engine::RaycastHit> shoot() {
    const float yaw = 0.3f * std::sin(static_cast<float>(frame_) * 0.01f);
    return engine::Physics::raycast(Vec3(0, 1.6f, 60), Vec3(std::sin(yaw), -0.01f, -std::cos(yaw)));
  }

  void frame() { world_.step(0.02); }

  // A dynamic crate on the ground, in the thick of the crowd.
  void dropCrate() {
    box("Crate", {0, 0.5f, 0}, Vec3(1)).addComponent<engine::Rigidbody>();
    for (int i = 0; i < 50; ++i) frame();
  }

 private:
  engine::GameObject& box(const char* name, const Vec3& at, const Vec3& size) { return bench::solidBox(world_, name, at, size); }

  engine::World world_;
  std::vector<engine::Transform*> zombies_;
  std::vector<Vec3> homes_;
  int frame_ = 0;
};

void RayAfterMoves(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  int hits = 0;
  for (auto _ : state) {
    field.shuffle();
    hits += field.shoot().has_value();
  }
  state.counters["hit rate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}

void RayNothingMoved(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(field.shoot());
}

void StepAfterMoves(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    field.shuffle();
    field.frame();
  }
}

void StepNothingMoved(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  for (auto _ : state) field.frame();
}

void CrowdRayAfterMoves(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)), Layout::Crowd);
  for (auto _ : state) {
    field.shuffle();
    benchmark::DoNotOptimize(field.shoot());
  }
}

void CrowdStepAfterMoves(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)), Layout::Crowd);
  for (auto _ : state) {
    field.shuffle();
    field.frame();
  }
}

void CrowdStepWithACrate(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)), Layout::Crowd);
  field.dropCrate();
  for (auto _ : state) {
    field.shuffle();
    field.frame();
  }
}

BENCHMARK(RayAfterMoves)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayNothingMoved)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepAfterMoves)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepNothingMoved)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrowdRayAfterMoves)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrowdStepAfterMoves)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrowdStepWithACrate)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
