// Per-frame cost of the retained UI: one canvas of N widgets (a panel with
// an image, a label and a button each), laid out, drawn into the GUI pass
// and offered a touch that begins or ends every other frame. The time of
// one iteration is the time of one frame.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace {

engine::GameObject& child(engine::World& world, engine::GameObject& parent, const std::string& name, engine::Vec2 at) {
  engine::GameObject& o = world.createObject(name);
  o.transform().setParent(&parent.transform(), false);
  auto& rt = o.addComponent<engine::ui::RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.anchoredPosition = at;
  rt.sizeDelta = {40, 20};
  return o;
}

void FrameWithCanvasWidgets(benchmark::State& state) {
  engine::log::setQuiet(true);
  engine::World world;
  engine::GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  const auto panels = static_cast<int>(state.range(0));
  for (int i = 0; i < panels; ++i) {
    const engine::Vec2 at{static_cast<float>(i % 30) * 42, static_cast<float>(i / 30 % 30) * 24};
    engine::GameObject& panel = child(world, canvas, "Panel", at);
    panel.addComponent<engine::ui::Image>().sprite.path = "sprites/panel.png";
    child(world, panel, "Label", {0, 0}).addComponent<engine::ui::Text>().text = "Label " + std::to_string(i);
    child(world, panel, "Button", {0, 0}).addComponent<engine::ui::Button>();
  }
  auto& input = world.service<engine::input::Input>();
  world.step(1.0 / 60.0);
  bool down = false;
  for (auto _ : state) {
    if (down) input.touchUp(1, {600, 300});
    else input.touchDown(1, {600, 300});
    down = !down;
    world.step(1.0 / 60.0);
  }
  state.counters["widgets"] = panels * 3;
}

BENCHMARK(FrameWithCanvasWidgets)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
