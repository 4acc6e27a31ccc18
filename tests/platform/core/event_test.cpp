// Static events: subscriptions by target and operation.

#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// A component subscriber, so that destruction can be seen.
class Listener : public engine::Component {
  ENGINE_COMPONENT(Listener, engine::Component)
  void Hit(int damage) { test::journal().push_back(name() + ":Hit " + std::to_string(damage)); }
  void Heal(int amount) { test::journal().push_back(name() + ":Heal " + std::to_string(amount)); }
};
ENGINE_REFLECT(Listener) {}

class Events : public test::WorldTest {
 protected:
  // Members are built in this order, after the base that holds the world. The journal therefore
  // shows A and B as the names of the two subscribers.
  Listener& a = world.createObject("A").addComponent<Listener>();
  Listener& b = world.createObject("B").addComponent<Listener>();
  engine::Event<int> damaged;
};

TEST_F(Events, AddAndRemoveByTargetAndOperation) {
  damaged.add(&a, &Listener::Hit);
  damaged.add(&a, &Listener::Heal);
  damaged.add(&b, &Listener::Hit);
  damaged.raise(3);
  // Handlers run in the order they were added. take() hands over the journal and empties it, so
  // the next check sees the calls of the second raise alone.
  EXPECT_EQ(take(), (Calls{"A:Hit 3", "A:Heal 3", "B:Hit 3"}));

  damaged.remove(&a, &Listener::Hit);
  damaged.raise(4);
  EXPECT_EQ(take(), (Calls{"A:Heal 4", "B:Hit 4"})) << "only that target's operation goes";
}

TEST_F(Events, RemovingOneNotSubscribedChangesNothing) {
  damaged.add(&a, &Listener::Hit);
  // Target and operation must both match. Here a is subscribed but not with Heal, and Hit is
  // subscribed but not for b, so neither call finds an entry.
  damaged.remove(&a, &Listener::Heal);
  damaged.remove(&b, &Listener::Hit);
  EXPECT_EQ(damaged.size(), 1u);
  damaged.raise(1);
  EXPECT_EQ(take(), Calls{"A:Hit 1"});
}

TEST_F(Events, EachAddNeedsItsOwnRemove) {
  damaged.add(&a, &Listener::Hit);
  damaged.add(&a, &Listener::Hit);
  // Two equal adds make two entries and one remove takes away one of them, so a single Hit is left
  // to run.
  damaged.remove(&a, &Listener::Hit);
  damaged.raise(2);
  EXPECT_EQ(take(), Calls{"A:Hit 2"});
}

TEST_F(Events, ADestroyedTargetIsSkippedAndDropped) {
  damaged.add(&a, &Listener::Hit);
  damaged.add(&b, &Listener::Hit);
  // Destruction waits for the end of the frame, so the raise before step() still reaches A and the
  // one after it does not.
  world.destroy(a.gameObject());
  damaged.raise(5);
  EXPECT_EQ(take(), (Calls{"A:Hit 5", "B:Hit 5"})) << "alive until the end of the frame";
  step();
  damaged.raise(6);
  EXPECT_EQ(take(), Calls{"B:Hit 6"});
  EXPECT_EQ(damaged.size(), 1u);
}

TEST_F(Events, AHandlerMayRemoveItselfWhileRaised) {
  int key = 0;
  // A free function object has no member operation to match, so the address of key alone
  // identifies it. The value of key is never read.
  damaged.add(&key, [&](int d) {
    test::journal().push_back("once " + std::to_string(d));
    damaged.remove(&key);
  });
  damaged.add(&b, &Listener::Hit);
  damaged.raise(7);
  EXPECT_EQ(take(), (Calls{"once 7", "B:Hit 7"})) << "the rest of this raise goes on";
  damaged.raise(8);
  EXPECT_EQ(take(), Calls{"B:Hit 8"});
}

TEST_F(Events, AHandlerAddedWhileRaisedRunsFromTheNextRaise) {
  int key = 0;
  // The handler would add b again at each raise. It is removed before the second raise, so b has
  // one entry and is hit once.
  damaged.add(&key, [&](int) { damaged.add(&b, &Listener::Hit); });
  damaged.raise(1);
  EXPECT_EQ(take(), Calls{});
  damaged.remove(&key);
  damaged.raise(2);
  EXPECT_EQ(take(), Calls{"B:Hit 2"});
}

}  // namespace
