// The frame's hooks run in FrameHook's order, whatever order they were
// added in; probes wrap a slot with Before and After; a running hook that
// adds or removes hooks never disturbs the phase it runs in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using engine::FrameHook;
using engine::HookPlace;
using Names = std::vector<std::string>;

struct Slot {
  FrameHook hook;
  const char* name;
};

// Every slot, in the frame's order.
const std::vector<Slot> kFrameOrder = {
    {FrameHook::InputFrame, "InputFrame"}, {FrameHook::AdsDelivery, "AdsDelivery"},
    {FrameHook::HttpPoll, "HttpPoll"},
    {FrameHook::UiDispatch, "UiDispatch"}, {FrameHook::CrowdStep, "CrowdStep"},
    {FrameHook::PhysicsStep, "PhysicsStep"}, {FrameHook::GuiPass, "GuiPass"},
    {FrameHook::JoystickDraw, "JoystickDraw"}, {FrameHook::UiDraw, "UiDraw"},
    {FrameHook::AdsOverlay, "AdsOverlay"}, {FrameHook::AudioUpdate, "AudioUpdate"},
    {FrameHook::StoreCommit, "StoreCommit"}, {FrameHook::GameServicesUpdate, "GameServicesUpdate"},
};

Names names(const std::vector<Slot>& slots) {
  Names out;
  for (const Slot& s : slots) out.push_back(s.name);
  return out;
}

class FrameHooks : public test::WorldTest {
 protected:
  void record(FrameHook slot, std::string name, HookPlace place = HookPlace::At) {
    world.addHook(slot, [this, name] { heard.push_back(name); }, place);
  }
  // One frame long enough for exactly one fixed step.
  void frame() { step(1, world.clock().fixedDeltaTime()); }

  Names heard;
};

TEST_F(FrameHooks, RunInTheListsOrderWhateverOrderTheyWereAddedIn) {
  std::vector<Slot> reversed(kFrameOrder.rbegin(), kFrameOrder.rend());
  std::vector<Slot> interleaved;  // the even places first, then the odd ones
  for (std::size_t i = 0; i < kFrameOrder.size(); i += 2) interleaved.push_back(kFrameOrder[i]);
  for (std::size_t i = 1; i < kFrameOrder.size(); i += 2) interleaved.push_back(kFrameOrder[i]);
  for (const auto& [label, added] : {std::pair("in order", kFrameOrder), std::pair("reversed", reversed),
                                     std::pair("interleaved", interleaved)}) {
    SCOPED_TRACE(label);
    engine::World fresh{engine::WorldOptions{GRIMFIELD_TEST_DATA "/assets"}};
    Names seen;
    for (const Slot& s : added) fresh.addHook(s.hook, [&seen, name = std::string(s.name)] { seen.push_back(name); });
    fresh.step(fresh.clock().fixedDeltaTime());
    EXPECT_EQ(seen, names(kFrameOrder));
  }
}

TEST_F(FrameHooks, ProbesWrapTheirSlotAndTiesKeepTheOrderOfAdding) {
  record(FrameHook::CrowdStep, "after crowd", HookPlace::After);
  record(FrameHook::CrowdStep, "crowd");
  record(FrameHook::CrowdStep, "crowd 2");
  record(FrameHook::CrowdStep, "before crowd", HookPlace::Before);
  record(FrameHook::UiDispatch, "ui", HookPlace::After);
  record(FrameHook::PhysicsStep, "before physics", HookPlace::Before);
  frame();
  EXPECT_EQ(heard, (Names{"ui", "before crowd", "crowd", "crowd 2", "after crowd", "before physics"}));
}

TEST_F(FrameHooks, ARunningHookThatAddsOrRemovesHooksLeavesItsPhaseAlone) {
  engine::World::HookId later = 0;
  world.addHook(FrameHook::InputFrame, [&] {
    heard.push_back("input");
    if (heard.size() > 1) return;
    record(FrameHook::InputFrame, "added before");  // joins from the next frame, not twice now
    world.removeHook(later);                        // not run even in this frame
  });
  later = world.addHook(FrameHook::CrowdStep, [&] { heard.push_back("removed"); });
  record(FrameHook::UiDispatch, "ui");
  frame();
  EXPECT_EQ(heard, (Names{"input", "ui"}));
  heard.clear();
  frame();
  EXPECT_EQ(heard, (Names{"input", "added before", "ui"}));
}

TEST_F(FrameHooks, SitBetweenTheComponentsHooksByTheirPhase) {
  probeOn("P");
  for (FrameHook slot : {FrameHook::StoreCommit, FrameHook::AdsOverlay, FrameHook::GuiPass, FrameHook::PhysicsStep,
                         FrameHook::InputFrame})
    world.addHook(slot, [slot] { test::journal().push_back("hook " + std::to_string(static_cast<int>(slot))); });
  take();
  frame();
  const auto hook = [](FrameHook slot) { return "hook " + std::to_string(static_cast<int>(slot)); };
  EXPECT_EQ(take(), (Names{hook(FrameHook::InputFrame), "P:Start", "P:FixedUpdate", hook(FrameHook::PhysicsStep),
                           "P:Update", "P:LateUpdate", hook(FrameHook::GuiPass), "P:OnGUI", hook(FrameHook::AdsOverlay),
                           hook(FrameHook::StoreCommit)}));
}

}  // namespace

// --- the components' per-frame hooks ------------------------------------------------

namespace {

// Counts its Update and LateUpdate calls; its class has a table of its own.
class Counter : public engine::Component {
  ENGINE_COMPONENT(Counter, engine::Component)
  int updates = 0, lateUpdates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};
ENGINE_REFLECT(Counter) {}

// Overrides a hook its base leaves alone, and has no table of its own: the
// world cannot see that, so it must call every hook.
class CountsGui : public Counter {
 public:
  int guiPasses = 0;
  void OnGUI() override { ++guiPasses; }
};

class Idle : public engine::Component {
  ENGINE_COMPONENT(Idle, engine::Component)
};
ENGINE_REFLECT(Idle) {}

}  // namespace

TEST_F(FrameHooks, EachComponentGetsTheHooksItsClassOverridesInTheOrderTheyStarted) {
  auto& first = world.createObject("First").addComponent<Counter>();
  world.createObject("Idle").addComponent<Idle>();
  auto& derived = world.createObject("Derived").addComponent<CountsGui>();
  frame();
  frame();
  EXPECT_EQ(first.updates, 2);
  EXPECT_EQ(first.lateUpdates, 2);
  EXPECT_EQ(derived.updates, 2);
  EXPECT_EQ(derived.guiPasses, 2) << "an override the world cannot see is still called";
  first.setEnabled(false);
  frame();
  EXPECT_EQ(first.updates, 2) << "a disabled component leaves every list";
  first.setEnabled(true);
  frame();
  EXPECT_EQ(first.updates, 3);
}
