// Per-frame cost of the runtime: N objects, each with a component that
// updates, runs a routine and has a repeating scheduled call. The time of
// one iteration is the time of one frame.

#include <benchmark/benchmark.h>

#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace {

class Busy : public engine::Component {
  ENGINE_COMPONENT(Busy, engine::Component)
  float angle = 0;
  int ticks = 0;
  int routineSteps = 0;

  void Start() override {
    startRoutine("spin", Spin());
    invokeRepeating("Tick", 0.1f, 0.1f);
  }
  void Update() override {
    angle += 90.0f * engine::Time::deltaTime();
    transform().setLocalEulerAngles({0, angle, 0});
  }
  void Tick() { ++ticks; }

  engine::Routine Spin() {
    for (;;) {
      ++routineSteps;
      co_await engine::NextFrame{};
    }
  }
};

ENGINE_REFLECT(Busy) { r.op("Tick", &Busy::Tick); }

void FrameWithBusyObjects(benchmark::State& state) {
  engine::log::setQuiet(true);
  engine::World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.createObject("busy").addComponent<Busy>();
  world.step(1.0 / 60.0);  // Start of every component
  for (auto _ : state) world.step(1.0 / 60.0);
  state.counters["objects"] = count;
}

BENCHMARK(FrameWithBusyObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
