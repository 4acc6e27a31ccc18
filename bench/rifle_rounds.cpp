// Cost of rifle rounds in flight: each round sweeps one ray per physics
// step. A ground, 20 fixed boxes and 100 kinematic zombie boxes; N rounds
// fly over the field toward a far wall, each frame one fixed step.
//
//   RoundsInFlight/N   one frame (one fixed step) with N rounds flying;
//                      the rounds are made again when they land, outside
//                      the timing.
//   EmptyField         the same frame with no round: the baseline.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/components.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "solid_box.h"
#include "platform/weapons/rifle_kit.h"

namespace {

using engine::Vec3;

class Range {
 public:
  Range() {
    engine::log::setQuiet(true);
    app::registerComponents();
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    box("Wall", {0, 5, 95}, {200, 10, 1});
    for (int i = 0; i < 20; ++i) box("Crate", {-40.0f + 4.0f * static_cast<float>(i), 1, 30}, Vec3(2));
    for (int i = 0; i < 100; ++i) {
      engine::GameObject& zombie = box("Zombie", {-90.0f + 18.0f * static_cast<float>(i % 10), 1, -60.0f + 12.0f * static_cast<float>(i / 10)}, {0.6f, 1.8f, 0.6f});
      zombie.addComponent<engine::Rigidbody>().isKinematic = true;
    }
    auto node = std::make_shared<nlohmann::json>(
        nlohmann::json{{"name", "Round"}, {"components", {{{"type", "RifleAmmunition"}, {"speed", 120}, {"lifetime", 10}}}}});
    world_.templates().add(std::make_shared<engine::Template>("Round", "Round.json", node));
    std::string error;
    round_ = world_.templates().get("Round", error);
    world_.step(0.02);
  }

  // Keeps `count` rounds in the air, high over the zombies toward the wall.
  void refill(int count) {
    for (int i = live(); i < count; ++i)
      world_.instantiate(*round_, {-50.0f + static_cast<float>(i % 100), 3, -80}, {1, 0, 0, 0});
  }
  int live() {
    int n = 0;
    for (auto& root : world_.activeScene().roots()) n += root->name() == "Round(Clone)" && !root->destroyPending();
    return n;
  }
  void frame() { world_.step(0.02); }

 private:
  engine::GameObject& box(const char* name, const Vec3& at, const Vec3& size) { return bench::solidBox(world_, name, at, size); }

  engine::World world_;
  engine::TemplateRef round_;
};

void RoundsInFlight(benchmark::State& state) {
  Range range;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    range.refill(count);
    state.ResumeTiming();
    range.frame();
  }
  state.counters["rounds"] = count;
}
BENCHMARK(RoundsInFlight)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void EmptyField(benchmark::State& state) {
  Range range;
  for (auto _ : state) range.frame();
}
BENCHMARK(EmptyField)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
