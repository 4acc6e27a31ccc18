// The order of the component hooks, activation and deferred destruction.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using test::Probe;
using Calls = std::vector<std::string>;

// The default fixed step, so every frame holds exactly one FixedUpdate.
constexpr double kFixedFrame = 0.02;

// "<who>:<hook>" for each name, in order.
Calls each(std::string_view hook, std::initializer_list<std::string_view> who) {
  Calls out;
  for (auto w : who) out.push_back(std::string(w) + ":" + std::string(hook));
  return out;
}

Calls concat(std::initializer_list<Calls> parts) {
  Calls out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One ordinary frame of these objects: fixed step, update, late update, GUI.
Calls frame(std::initializer_list<std::string_view> who) {
  // The list is grouped by hook, not by object: frame({"A", "B"}) begins A:FixedUpdate,
  // B:FixedUpdate, A:Update, B:Update. A match therefore also proves that a phase finishes for
  // both objects before the next one begins.
  return concat({each("FixedUpdate", who), each("Update", who), each("LateUpdate", who), each("OnGUI", who)});
}

// These tests read a journal that the probes write to. take() returns the records and empties it,
// so an expectation covers just what happened since the take() before it; a take() whose result is
// unused throws away setup records.
class Lifecycle : public test::WorldTest {};

TEST_F(Lifecycle, OneObjectGoesThroughEveryHookInOrder) {
  GameObject& o = world.createObject("A");
  o.addComponent<Probe>();
  EXPECT_EQ(take(), (Calls{"A:Awake", "A:OnEnable"}));

  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({{"A:Start"}, frame({"A"})}));
  step(1, kFixedFrame);
  EXPECT_EQ(take(), frame({"A"}));

  o.setActive(false);
  EXPECT_EQ(take(), Calls{"A:OnDisable"});
  step(3, kFixedFrame);
  EXPECT_EQ(take(), Calls{}) << "an inactive object gets no frame calls";

  o.setActive(true);
  EXPECT_EQ(take(), Calls{"A:OnEnable"}) << "Awake runs once";
  step(1, kFixedFrame);
  EXPECT_EQ(take(), frame({"A"})) << "Start runs once";

  world.destroy(o);
  EXPECT_EQ(take(), Calls{}) << "destruction waits for the end of the frame";
  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({frame({"A"}), {"A:OnDisable", "A:OnDestroy"}}));
  step(1, kFixedFrame);
  EXPECT_EQ(take(), Calls{});
}

TEST_F(Lifecycle, ActivationCascadesThroughTheHierarchyParentFirst) {
  ASSERT_EQ(world.loadSceneNow("lifecycle"), std::nullopt);
  // Awake and OnEnable come as a pair per object, parent before child. Start, below, is grouped
  // instead: the three Starts follow one another in the next frame.
  EXPECT_EQ(take(), concat({{"Parent:Awake", "Parent:OnEnable"},
                            {"Child:Awake", "Child:OnEnable"},
                            {"Grandchild:Awake", "Grandchild:OnEnable"}}))
      << "an object inactive itself stays dark and gets no Awake";

  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({each("Start", {"Parent", "Child", "Grandchild"}), frame({"Parent", "Child", "Grandchild"})}))
      << "every Start runs before the first fixed step";

  GameObject* parent = GameObject::find("Parent");
  ASSERT_NE(parent, nullptr);
  // Dark is inactive, and GameObject::find passes over inactive objects, so the lookup goes
  // through the parent's transform, whose find does reach them.
  GameObject& dark = parent->transform().find("Dark")->gameObject();
  GameObject& grandchild = parent->transform().find("Child/Grandchild")->gameObject();

  parent->setActive(false);
  EXPECT_EQ(take(), each("OnDisable", {"Parent", "Child", "Grandchild"}));
  // Switching the parent off changes the state the grandchild inherits, not its own switch:
  // activeSelf() stays true, which lets it come back when the parent does.
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  step(2, kFixedFrame);
  EXPECT_EQ(take(), Calls{});

  // Dark's own switch is still off, so turning the parent on leaves it out; the other three get
  // OnEnable again but no second Awake.
  parent->setActive(true);
  EXPECT_EQ(take(), each("OnEnable", {"Parent", "Child", "Grandchild"}));
  EXPECT_FALSE(dark.activeInHierarchy());

  dark.setActive(true);
  EXPECT_EQ(take(), (Calls{"Dark:Awake", "Dark:OnEnable"}));
  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({{"Dark:Start"}, frame({"Parent", "Child", "Grandchild", "Dark"})}));
}

TEST_F(Lifecycle, ChildrenAreDestroyedWithTheirParentAtTheEndOfTheFrame) {
  ASSERT_EQ(world.loadSceneNow("lifecycle"), std::nullopt);
  GameObject* parent = GameObject::find("Parent");
  Ref<GameObject> grandchild = GameObject::find("Grandchild");
  Ref<Probe> grandchildProbe = grandchild->getComponent<Probe>();
  step(1, kFixedFrame);
  take();

  world.destroy(*parent);
  EXPECT_TRUE(grandchild);
  EXPECT_EQ(GameObject::find("Grandchild"), grandchild.get()) << "still in the world until the frame ends";
  step(1, kFixedFrame);
  // Deferred destruction goes hook by hook: the three OnDisable calls come before the first
  // OnDestroy. A scene load, tested in scenes_test.cpp, makes both calls on one object before it
  // turns to the next.
  EXPECT_EQ(take(), concat({frame({"Parent", "Child", "Grandchild"}),
                            each("OnDisable", {"Parent", "Child", "Grandchild"}),
                            each("OnDestroy", {"Parent", "Child", "Grandchild"})}))
      << "Dark never woke, so it gets no OnDestroy";
  EXPECT_FALSE(grandchild);
  EXPECT_FALSE(grandchildProbe);
  EXPECT_EQ(GameObject::find("Parent"), nullptr);
  EXPECT_TRUE(world.activeScene().roots().empty());
}

TEST_F(Lifecycle, AnObjectBuiltInactiveWakesOnlyWhenActivated) {
  GameObject& late = world.createObject("Late");
  // Switched off before the probe is added: on an active object addComponent would run Awake and
  // OnEnable at once.
  late.setActive(false);
  late.addComponent<Probe>();
  GameObject& never = world.createObject("Never");
  never.setActive(false);
  never.addComponent<Probe>();
  step(3, kFixedFrame);
  EXPECT_EQ(take(), Calls{});

  late.setActive(true);
  EXPECT_EQ(take(), (Calls{"Late:Awake", "Late:OnEnable"}));

  world.destroy(never);
  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({{"Late:Start"}, frame({"Late"})})) << "a component that never woke gets no OnDestroy";
}

TEST_F(Lifecycle, AComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  // The adder is labelled "A"; the probe it adds records under its object's name, "B".
  Probe& adder = probeOn("B");
  // The probe has already woken under "B" by now; the take() below drops those records, which
  // leaves "B" to the probe added later.
  adder.label = "A";
  // Runs inside the adder's hooks. The count is 1 just until the second probe exists, so the
  // adding happens once and not in each frame's Update.
  adder.onHook = [](Probe& self, std::string_view hook) {
    if (hook == "Update" && self.gameObject().getComponents<Probe>().size() == 1)
      self.gameObject().addComponent<Probe>();
  };
  take();
  step(1, kFixedFrame);
  // The new probe wakes inside A's Update but joins no later phase of that frame, neither
  // LateUpdate nor OnGUI. Its Start comes with the next frame.
  EXPECT_EQ(take(), (Calls{"A:Start", "A:FixedUpdate", "A:Update", "B:Awake", "B:OnEnable", "A:LateUpdate", "A:OnGUI"}));
  step(1, kFixedFrame);
  EXPECT_EQ(of("B"), (Calls{"Start", "FixedUpdate", "Update", "LateUpdate", "OnGUI"}));
}

TEST_F(Lifecycle, ADisabledComponentGetsNoFrameCalls) {
  Probe& p = probeOn("A");
  step(1, kFixedFrame);
  take();

  p.setEnabled(false);
  EXPECT_EQ(take(), Calls{"A:OnDisable"});
  EXPECT_FALSE(p.isActiveAndEnabled());
  step(2, kFixedFrame);
  EXPECT_EQ(take(), Calls{});

  p.setEnabled(true);
  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({{"A:OnEnable"}, frame({"A"})}));
}

TEST_F(Lifecycle, AComponentThatStartsDisabledWakesButStartsOnlyWhenEnabled) {
  GameObject& o = world.createObject("A");
  // The object must be inactive while the probe is added, or the probe would wake enabled and
  // record OnEnable before setEnabled(false) could reach it.
  o.setActive(false);
  Probe& p = o.addComponent<Probe>();
  p.setEnabled(false);
  o.setActive(true);
  EXPECT_EQ(take(), Calls{"A:Awake"});
  step(2, kFixedFrame);
  EXPECT_EQ(take(), Calls{});

  p.setEnabled(true);
  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({{"A:OnEnable", "A:Start"}, frame({"A"})}));
}

TEST_F(Lifecycle, ADestroyedObjectStillWorksUntilTheEndOfTheFrame) {
  Probe& killer = probeOn("Killer");
  Ref<Probe> victim = &probeOn("Victim");
  Ref<GameObject> victimObject = &victim->gameObject();
  step(1, kFixedFrame);
  take();

  killer.onHook = [&](Probe&, std::string_view hook) {
    // Killer was created first and updates first, so the destroy call lands in the middle of the
    // Update phase, with Victim's own Update still to come.
    if (hook != "Update") return;
    world.destroy(victim->gameObject());
    EXPECT_TRUE(victim) << "a handle stays true until the frame ends";
    victim->Ping();
  };
  step(1, kFixedFrame);
  EXPECT_EQ(take(), concat({each("FixedUpdate", {"Killer", "Victim"}),
                            {"Killer:Update", "Victim:Ping", "Victim:Update"},
                            each("LateUpdate", {"Killer", "Victim"}),
                            each("OnGUI", {"Killer", "Victim"}),
                            {"Victim:OnDisable", "Victim:OnDestroy"}}));
  EXPECT_FALSE(victim);
  EXPECT_FALSE(victimObject);
}

TEST_F(Lifecycle, HandlesTestFalseOnceTheirTargetIsDestroyed) {
  GameObject& o = world.createObject("A");
  Probe& first = o.addComponent<Probe>();
  Probe& second = o.addComponent<Probe>();
  GameObject& child = world.createObject("Child");
  child.transform().setParent(&o.transform());

  const Ref<GameObject> object = &o;
  const Ref<GameObject> childRef = &child;
  const Ref<Probe> firstRef = &first;
  const Ref<engine::Component> secondRef = Ref<Probe>(&second);
  EXPECT_FALSE(Ref<Probe>()) << "an empty handle is false";

  world.destroy(first);
  EXPECT_TRUE(firstRef);
  // destroy() has merely marked the component; the end of this frame removes it and clears the
  // handle.
  step();
  EXPECT_FALSE(firstRef) << "a destroyed component";
  EXPECT_TRUE(object) << "its object lives on";
  EXPECT_EQ(o.components().size(), 1u);

  world.destroy(o);
  step();
  EXPECT_FALSE(object);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(secondRef) << "components go with their object";
  EXPECT_EQ(secondRef.get(), nullptr);
}

// Delayed destruction counts game time: 1/8 s frames, due after 4 of them.
class DelayedDestruction : public test::WorldTest, public testing::WithParamInterface<bool> {
 protected:
  bool ofComponent() const { return GetParam(); }
  // Base classes are constructed before members, so the world is ready when this initializer adds
  // the object and its probe.
  Ref<Probe> target = &probeOn("Target");
  void destroyTarget(float delay) {
    if (ofComponent()) world.destroy(*target, delay);
    else world.destroy(target->gameObject(), delay);
  }
};

TEST_P(DelayedDestruction, HappensAfterTheDelayInGameTime) {
  // Three frames of 1/8 s make 0.375 s, short of the delay; the fourth reaches 0.5 s exactly.
  // Eighths have exact binary values, so no rounding can move the due frame.
  destroyTarget(0.5f);
  step(3, kEighth);
  EXPECT_TRUE(target);
  step(1, kEighth);
  EXPECT_FALSE(target);
}

TEST_P(DelayedDestruction, NeverHappensWhileTimeIsStopped) {
  world.clock().setTimeScale(0);
  destroyTarget(0.125f);
  // Fifty frames are 6.25 s of unscaled time, fifty times the delay, yet at scale 0 game time does
  // not move. One frame at scale 1 then adds the 0.125 s that was missing.
  step(50, kEighth);
  EXPECT_TRUE(target);
  world.clock().setTimeScale(1);
  step(1, kEighth);
  EXPECT_FALSE(target);
}

INSTANTIATE_TEST_SUITE_P(ObjectOrComponent, DelayedDestruction, testing::Bool(),
                         [](const auto& info) { return info.param ? "Component" : "Object"; });

}  // namespace
