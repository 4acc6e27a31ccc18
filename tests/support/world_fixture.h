#pragma once
// A world over tests/data/assets with a hand-driven clock, and a Probe
// component that records every hook it receives, in order, as
// "<label>:<Hook>" (the label is the object's name unless set).
//
// Header-only so that any test binary can include it: the Probe's
// reflection table is defined inline below instead of with ENGINE_REFLECT.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace test {

// Every hook, operation and routine step recorded since the fixture began.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe, engine::Component)

  // Scene fields, for the loader tests.
  std::string label;
  float speed = 0;
  int count = 0;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> peer;

  // Runs after a hook has been recorded, with the hook's name: lets a test
  // act from inside a phase (destroy, add a component, start a routine).
  std::function<void(Probe&, std::string_view hook)> onHook;

  // Operations, for scheduled calls and messages.
  void Ping() { record("Ping"); }
  void Pong() { record("Pong"); }
  void Say(std::string text) { record("Say " + text); }

  void Awake() override { hook("Awake"); }
  void OnEnable() override { hook("OnEnable"); }
  void Start() override { hook("Start"); }
  void FixedUpdate() override { hook("FixedUpdate"); }
  void Update() override { hook("Update"); }
  void LateUpdate() override { hook("LateUpdate"); }
  void OnGUI() override { hook("OnGUI"); }
  void OnDisable() override { hook("OnDisable"); }
  void OnDestroy() override { hook("OnDestroy"); }

  std::string who() const { return label.empty() ? gameObject().name() : label; }
  void record(std::string_view what) const { journal().push_back(who() + ":" + std::string(what)); }

 private:
  void hook(std::string_view name) {
    record(name);
    if (onHook) onHook(*this, name);
  }
};

inline const engine::TypeInfo& Probe::staticType() {
  static const engine::TypeInfo info = engine::TypeInfo::build<Probe>("Probe");
  return info;
}

inline void Probe::reflect(engine::Reflector<Probe>& r) {
  r.field("label", &Probe::label);
  r.field("speed", &Probe::speed);
  r.field("count", &Probe::count);
  r.field("target", &Probe::target);
  r.field("peer", &Probe::peer);
  r.op("Ping", &Probe::Ping);
  r.op("Pong", &Probe::Pong);
  r.op("Say", &Probe::Say);
}

class WorldTest : public testing::Test {
 protected:
  // 1/8 s is exact in binary, so times and delays add up without drift.
  static constexpr double kEighth = 0.125;

  WorldTest() {
    engine::ComponentRegistry::global().add<Probe>();
    journal().clear();
    engine::log::clearCaptured();
  }
  ~WorldTest() override = default;

  void step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }

  // What was recorded since the last call, and forgets it.
  static std::vector<std::string> take() { return std::exchange(journal(), {}); }

  // Entries of one label only, in order ("B:Awake" -> "Awake").
  static std::vector<std::string> of(std::string_view who) {
    std::vector<std::string> out;
    const std::string prefix = std::string(who) + ":";
    for (const auto& e : journal())
      if (e.starts_with(prefix)) out.push_back(e.substr(prefix.size()));
    return out;
  }

  // An object in the active scene with one Probe on it.
  Probe& probeOn(std::string name) { return world.createObject(std::move(name)).addComponent<Probe>(); }

  engine::World world{engine::WorldOptions{GRIMFIELD_TEST_DATA "/assets"}};
};

}  // namespace test
