// Calls by name: scheduled calls (invoke) and messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SendOptions;
using test::journal;
using test::Probe;
using Calls = std::vector<std::string>;

// A component with no operations, next to probes that have them.
class Mute : public engine::Component {
  ENGINE_COMPONENT(Mute, engine::Component)
};
ENGINE_REFLECT(Mute) {}

// Frames are 1/8 s, so delays in eighths land on exact frames.
class ScheduledCalls : public test::WorldTest {
 protected:
  Probe& p = probeOn("P");

  ScheduledCalls() {
    world.clock().setFixedDeltaTime(0.125f);  // one fixed step per frame keeps the records short
    // Throws away what P recorded while it was being created.
    take();
  }

  // The frames (1-based) of the next `frames` in which `entry` was recorded.
  std::vector<int> framesWith(const std::string& entry, int frames) {
    // Empties the journal before and after stepping a frame, so the entries of one frame are
    // judged alone. An entry recorded twice in a frame puts that frame in the list twice, and
    // nothing is left in the journal afterwards.
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
      take();
      step(1, kEighth);
      for (const auto& e : take())
        if (e == entry) out.push_back(f);
    }
    return out;
  }
};

TEST_F(ScheduledCalls, RunOnceAfterTheDelayBetweenUpdateAndLateUpdate) {
  // A quarter second is two frames. The first is stepped and dropped, which also removes P's Start
  // from the record compared below.
  p.invoke("Ping", 0.25f);
  EXPECT_TRUE(p.isInvoking("Ping"));
  step(1, kEighth);
  take();
  step(1, kEighth);
  EXPECT_EQ(take(), (Calls{"P:FixedUpdate", "P:Update", "P:Ping", "P:LateUpdate", "P:OnGUI"}));
  EXPECT_FALSE(p.isInvoking("Ping"));
  EXPECT_EQ(framesWith("P:Ping", 8), std::vector<int>{});
}

TEST_F(ScheduledCalls, RepeatAtTheirRateAfterTheFirstDelay) {
  p.invokeRepeating("Ping", 0.25f, 0.5f);
  // The first call comes at 0.25 s, frame 2; a rate of 0.5 s is four frames, which gives 6 and 10.
  EXPECT_EQ(framesWith("P:Ping", 10), (std::vector<int>{2, 6, 10}));
}

TEST_F(ScheduledCalls, CatchUpWhenTheyRepeatFasterThanTheFrames) {
  p.invokeRepeating("Ping", 0.0f, 0.0625f);  // two per 1/8 s frame
  // With no first delay the calls for 0, 0.0625 and 0.125 s are all due by the end of the first
  // frame. Counting starts with the second, which holds just the two for 0.1875 and 0.25 s.
  framesWith("P:Ping", 1);
  take();
  step(1, kEighth);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "P:Ping"), 2);
}

TEST_F(ScheduledCalls, CancelOneByNameOrAllOfThem) {
  p.invokeRepeating("Ping", 0.125f, 0.125f);
  p.invokeRepeating("Pong", 0.125f, 0.125f);
  step(1, kEighth);
  // Calls due in the same frame run in the order they were scheduled.
  EXPECT_EQ(of("P"), (Calls{"Start", "FixedUpdate", "Update", "Ping", "Pong", "LateUpdate", "OnGUI"}));

  p.cancelInvoke("Ping");
  EXPECT_FALSE(p.isInvoking("Ping"));
  EXPECT_TRUE(p.isInvoking("Pong"));
  EXPECT_EQ(framesWith("P:Ping", 3), std::vector<int>{});
  p.cancelInvoke("Ping");  // not scheduled any more: nothing changes
  EXPECT_EQ(framesWith("P:Pong", 3), (std::vector<int>{1, 2, 3}));

  p.invoke("Ping", 0.125f);
  // Without a name it drops the new Ping and the repeating Pong alike. framesWith left the journal
  // empty, so the count below covers only the frames after this.
  p.cancelInvoke();
  EXPECT_EQ(world.scheduledCallCount(), 0u);
  step(3, kEighth);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "P:Ping") +
                std::count(journal().begin(), journal().end(), "P:Pong"),
            0);
}

TEST_F(ScheduledCalls, AreDroppedWhenTheirObjectIsDestroyedFirst) {
  p.invoke("Ping", 0.25f);
  p.invokeRepeating("Pong", 0.125f, 0.125f);
  // The object goes at the end of the next frame. Pong is due in that frame and runs before
  // OnDisable; Ping, due one frame later, is dropped.
  world.destroy(p.gameObject());
  step(4, kEighth);
  EXPECT_EQ(of("P"), (Calls{"Start", "FixedUpdate", "Update", "Pong", "LateUpdate", "OnGUI", "OnDisable", "OnDestroy"}))
      << "due in the frame of the destruction: it still runs";
  EXPECT_EQ(world.scheduledCallCount(), 0u);
}

TEST_F(ScheduledCalls, StandStillWhileTimeIsStopped) {
  p.invoke("Ping", 0.25f);
  world.clock().setTimeScale(0);
  // Twenty frames are 2.5 s of real time, but none of it counts toward the delay. The full 0.25 s
  // is still to run afterwards, so the call comes in the second frame.
  EXPECT_EQ(framesWith("P:Ping", 20), std::vector<int>{});
  world.clock().setTimeScale(1);
  EXPECT_EQ(framesWith("P:Ping", 3), std::vector<int>{2});
}

// Probe has no Explode, while Say exists but wants a text that a scheduled call cannot give. Both
// are refused when invoke is called, not when the call would be due.
TEST_F(ScheduledCalls, RefuseAnUnknownOperationOrOneThatTakesAnArgument) {
  struct Case {
    const char* op;
    const char* logged;
  };
  for (const Case& c : {Case{"Explode", "Probe has no such operation"}, Case{"Say", "take no argument"}}) {
    SCOPED_TRACE(c.op);
    engine::log::clearCaptured();
    p.invoke(c.op, 0.125f);
    EXPECT_FALSE(p.isInvoking(c.op));
    EXPECT_EQ(world.scheduledCallCount(), 0u);
    const std::string& log = engine::log::captured();
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("\"") + c.op + "\""), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
}

class Messages : public test::WorldTest {
 protected:
  GameObject& o = world.createObject("Target");
  // Mute stands between the two probes, so a message has to pass over a component without the
  // operation and still reach the second probe. The labels tell the probes apart in the journal.
  Messages() {
    o.addComponent<Probe>().label = "A";
    o.addComponent<Mute>();
    o.addComponent<Probe>().label = "B";
    take();
  }
};

TEST_F(Messages, ReachEveryComponentWithThatOperation) {
  o.sendMessage("Ping");
  EXPECT_EQ(take(), (Calls{"A:Ping", "B:Ping"}));
  // Sent through one component, the message still goes to the whole object, even though the sender
  // has no such operation itself.
  o.getComponent<Mute>()->sendMessage("Say", std::string("hello"));
  EXPECT_EQ(take(), (Calls{"A:Say hello", "B:Say hello"}));
  // A component that lacks the operation is no error as long as another one receives the message.
  EXPECT_EQ(engine::log::captured(), "");
}

TEST_F(Messages, WithoutAReceiverLogAnErrorOnlyWhenOneIsRequired) {
  struct Case {
    SendOptions options;
    bool logged;
  };
  for (const Case& c : {Case{SendOptions::RequireReceiver, true}, Case{SendOptions::DontRequireReceiver, false}}) {
    SCOPED_TRACE(c.logged ? "RequireReceiver" : "DontRequireReceiver");
    engine::log::clearCaptured();
    // The empty braces pass no argument. None of the three components has this operation, so the
    // option alone decides whether an error is logged.
    o.sendMessage("Explode", {}, c.options);
    EXPECT_EQ(take(), Calls{});
    const std::string& log = engine::log::captured();
    if (c.logged) {
      EXPECT_NE(log.find("[error] message \"Explode\" sent to \"Target\" has no receiver"), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

}  // namespace
