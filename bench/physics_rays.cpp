// Cost of rays and of the physics step in a battle-like scene: a ground,
// 20 fixed boxes and N kinematic boxes (zombies) that code moves a little
// every frame.
//
//   RayAfterMoves/N     move the N boxes, then one ray: the ray pays for
//                       bringing the moved colliders up to date.
//   RayNothingMoved/N   one ray when nothing moved: the cost of noticing that.
//   StepAfterMoves/N    move the N boxes, then one frame holding one fixed
//                       step (sync, Bullet's step, contact reports).
//   StepNothingMoved/N  the same frame when nothing moved.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using engine::Vec3;

class Battlefield {
 public:
  explicit Battlefield(int movers) {
    engine::log::setQuiet(true);
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 20; ++i)
      box("Crate", {-40.0f + 4.0f * static_cast<float>(i), 1, 30}, Vec3(2));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(movers))));
    for (int i = 0; i < movers; ++i) {
      const Vec3 at(-90.0f + 180.0f * static_cast<float>(i % side) / static_cast<float>(side), 1,
                    -90.0f + 120.0f * static_cast<float>(i / side) / static_cast<float>(side));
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

 private:
  engine::GameObject& box(const char* name, const Vec3& at, const Vec3& size) {
    engine::GameObject& o = world_.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
  }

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

BENCHMARK(RayAfterMoves)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayNothingMoved)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepAfterMoves)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepNothingMoved)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
