// Timed routines: each wait, the time scale, stopping, and their end with
// their object.

#include "platform/routine/routine.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using engine::EndOfFrame;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using engine::WaitWhile;
using test::Probe;
using Calls = std::vector<std::string>;

// Runs coroutines on probe components and checks in which frame and in what order they resume,
// stop and let go of their locals. The routines write lines such as "r:1" to the shared test
// journal through note(). Tests start them on a host, move the world on with step() and read the
// journal back: take() empties it, while of() picks out one name's lines and leaves them there.
// The journal and g_flag outlive a single test, so the fixture resets both.
void note(std::string what) { test::journal().push_back(std::move(what)); }

// Records its end, so a test sees a suspended routine's locals destroyed.
struct LocalProbe {
  std::string name;
  ~LocalProbe() { note(name + ":~local"); }
};

enum class Wait { NextFrame, GameSeconds, RealSeconds, Until, While };

// Global so that the conditions given to WaitUntil and WaitWhile need no captures. The test sets
// it before it steps a frame.
bool g_flag = false;

// The routine writes through resumedAt after its wait, so the variable must outlive the routine or
// the routine must not resume again.
Routine waitOnce(Wait wait, double seconds, std::optional<std::int64_t>* resumedAt) {
  switch (wait) {
    case Wait::NextFrame: co_await NextFrame{}; break;
    case Wait::GameSeconds: co_await WaitForSeconds(seconds); break;
    case Wait::RealSeconds: co_await WaitForSecondsRealtime(seconds); break;
    case Wait::Until: co_await WaitUntil([] { return g_flag; }); break;
    // The condition is the flag negated, so this wait ends in the same frame as the Until wait
    // above.
    case Wait::While: co_await WaitWhile([] { return !g_flag; }); break;
  }
  *resumedAt = engine::Time::frameCount();
}

// Notes "<name>:<n>" once per frame, after each NextFrame.
Routine everyFrame(std::string name) {
  // Lives in the coroutine's own frame, so it is destroyed with the routine even while that is
  // suspended.
  LocalProbe local{name};
  // The loop has no exit: such a routine ends only when it is stopped or its object goes.
  for (int n = 1;; ++n) {
    co_await NextFrame{};
    note(name + ":" + std::to_string(n));
  }
}

class Routines : public test::WorldTest {
 protected:
  Probe& host = probeOn("Host");
  Routines() {
    world.clock().setFixedDeltaTime(0.125f);  // one fixed step per 1/8 s frame
    g_flag = false;
    // Throws away what the host recorded while it was being created.
    take();
  }
};

// Frames are 1/8 s; the flag of the conditions turns true before frame 3.
struct WaitCase {
  const char* name;
  Wait wait;
  double seconds;
  float timeScale;
  std::optional<std::int64_t> resumedAt;  // none: still waiting after 12 frames
};

class EachWait : public Routines, public testing::WithParamInterface<WaitCase> {};

TEST_P(EachWait, ResumesInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  world.clock().setTimeScale(c.timeScale);
  std::optional<std::int64_t> resumedAt;
  host.startRoutine(waitOnce(c.wait, c.seconds, &resumedAt));
  EXPECT_EQ(resumedAt, std::nullopt) << "a routine never resumes before the next frame";
  for (int frame = 1; frame <= 12; ++frame) {
    g_flag = frame >= 3;
    step(1, kEighth);
  }
  EXPECT_EQ(resumedAt, c.resumedAt);
}

// At full speed 0.375 s is three frames of 0.125 s. At half speed a frame brings only 0.0625 s of
// game time, so the same wait takes six, and at time scale 0 it does not end. Eighths are exact in
// binary, so no rounding moves a wait to the next frame.
const WaitCase kWaits[] = {
    {"NextFrame", Wait::NextFrame, 0, 1, 1},
    {"NextFrameWhilePaused", Wait::NextFrame, 0, 0, 1},
    {"GameSeconds", Wait::GameSeconds, 0.375, 1, 3},
    {"GameSecondsAtHalfSpeed", Wait::GameSeconds, 0.375, 0.5f, 6},
    {"GameSecondsWhilePaused", Wait::GameSeconds, 0.375, 0, std::nullopt},
    {"ZeroGameSeconds", Wait::GameSeconds, 0, 1, 1},
    {"RealSeconds", Wait::RealSeconds, 0.375, 1, 3},
    {"RealSecondsWhilePaused", Wait::RealSeconds, 0.375, 0, 3},
    {"Until", Wait::Until, 0, 1, 3},
    {"While", Wait::While, 0, 1, 3},
};

INSTANTIATE_TEST_SUITE_P(Waits, EachWait, testing::ValuesIn(kWaits), [](const auto& info) { return info.param.name; });

Routine phases() {
  note("routine:start");
  co_await NextFrame{};
  note("routine:next");
  co_await EndOfFrame{};
  note("routine:end");
  co_await EndOfFrame{};
  note("routine:end again");
}

TEST_F(Routines, RunToTheFirstWaitAtOnceThenResumeAfterUpdateAndAtTheEndOfTheFrame) {
  host.startRoutine(phases());
  EXPECT_EQ(take(), Calls{"routine:start"});
  step(1, kEighth);
  // NextFrame resumes between Update and LateUpdate, and EndOfFrame after OnGUI.
  EXPECT_EQ(take(), (Calls{"Host:Start", "Host:FixedUpdate", "Host:Update", "routine:next", "Host:LateUpdate",
                           "Host:OnGUI", "routine:end"}));
  step(1, kEighth);
  EXPECT_EQ(take(), (Calls{"Host:FixedUpdate", "Host:Update", "Host:LateUpdate", "Host:OnGUI", "routine:end again"}))
      << "a second end-of-frame wait takes the next frame";
}

TEST_F(Routines, ResumeOncePerFrame) {
  // The first NextFrame is reached during this call, before a frame has run, so the first note
  // falls in frame 1.
  host.startRoutine(everyFrame("r"));
  step(3, kEighth);
  EXPECT_EQ(of("r"), (Calls{"1", "2", "3"}));
}

TEST_F(Routines, StopByNameByHandleOrAll) {
  // Stopping goes by the name given here, not by the one the routine writes to the journal.
  // Further down, "a2" runs under the name "a", which is free again.
  host.startRoutine("a", everyFrame("a"));
  host.startRoutine("b", everyFrame("b"));
  RoutineHandle c = host.startRoutine("c", everyFrame("c"));
  step(1, kEighth);
  take();

  host.stopRoutine("a");
  EXPECT_EQ(take(), Calls{"a:~local"}) << "a stopped routine's locals are destroyed at once";
  host.stopRoutine(c);
  EXPECT_EQ(take(), Calls{"c:~local"});
  EXPECT_TRUE(c.finished());
  // An unknown name is ignored and leaves the others running.
  host.stopRoutine("nothing by that name");
  step(1, kEighth);
  EXPECT_EQ(of("a"), Calls{});
  EXPECT_EQ(of("b"), Calls{"2"});
  EXPECT_EQ(of("c"), Calls{});

  host.startRoutine("a", everyFrame("a2"));
  take();
  host.stopAllRoutines();
  // The routines end in the order they were started, and c, stopped earlier, is not ended twice.
  EXPECT_EQ(take(), (Calls{"b:~local", "a2:~local"}));
  EXPECT_FALSE(host.hasRunningRoutines());
  step(2, kEighth);
  EXPECT_EQ(of("b"), Calls{});
}

Routine stopsItself(Probe* self) {
  LocalProbe local{"self"};
  co_await NextFrame{};
  note("self:before stop");
  // A coroutine may not be destroyed while it is running, so a stop from inside can only take
  // effect once the body is suspended. The wait that follows is the last line it reaches.
  self->stopRoutine("self");
  co_await NextFrame{};
  note("self:after stop");
}

TEST_F(Routines, ARoutineCanStopItself) {
  host.startRoutine("self", stopsItself(&host));
  step(3, kEighth);
  EXPECT_EQ(of("self"), (Calls{"before stop", "~local"}));
  EXPECT_FALSE(host.hasRunningRoutines());
}

// A routine ends with its object, whether it is destroyed or deactivated.
struct EndCase {
  const char* name;
  bool destroy;
};

class RoutineEnd : public Routines, public testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEnd, WithItsObject) {
  GameObject& owner = world.createObject("Owner");
  Probe& p = owner.addComponent<Probe>();
  RoutineHandle handle = p.startRoutine(everyFrame("r"));
  step(1, kEighth);
  take();

  if (GetParam().destroy) {
    // Destruction waits for the end of the frame, so the routine still gets its second turn.
    // Deactivation, in the other branch, ends it within the call.
    world.destroy(owner);
    step(1, kEighth);
    EXPECT_EQ(of("r"), (Calls{"2", "~local"})) << "it runs to the end of the frame, then ends";
  } else {
    owner.setActive(false);
    EXPECT_EQ(of("r"), Calls{"~local"});
    owner.setActive(true);
    step(2, kEighth);
    // The journal was not emptied since the line above, so this is still the one entry from the
    // deactivation.
    EXPECT_EQ(of("r"), Calls{"~local"}) << "reactivating does not bring it back";
  }
  EXPECT_TRUE(handle.finished());
}

INSTANTIATE_TEST_SUITE_P(DestroyedOrDeactivated, RoutineEnd,
                         testing::Values(EndCase{"Destroyed", true}, EndCase{"Deactivated", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Routines, AreRefusedOnAnInactiveObject) {
  host.gameObject().setActive(false);
  take();
  engine::log::clearCaptured();
  // The call makes the coroutine but does not enter its body. Had it run even to the first wait,
  // its local would exist and its end would show in the journal.
  RoutineHandle handle = host.startRoutine("idle", everyFrame("idle"));
  EXPECT_TRUE(handle.finished());
  EXPECT_EQ(take(), Calls{}) << "its body never ran";
  host.gameObject().setActive(true);
  step(2, kEighth);
  EXPECT_EQ(of("idle"), Calls{}) << "it was dropped, not kept for later";
  EXPECT_NE(engine::log::captured().find("routine \"idle\" not started"), std::string::npos)
      << engine::log::captured();
}

Routine child(int frames, std::string name) {
  LocalProbe local{name};
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  note(name + ":done");
}

Routine parentOfChild() {
  note("parent:begin");
  // The parent stays suspended until the child returns, so its next note comes after all three of
  // the child's frames.
  co_await child(3, "child");
  note("parent:after child " + std::to_string(engine::Time::frameCount()));
}

// Takes the handle by value, because a coroutine keeps its parameters in its own frame and can
// outlast the caller's variable.
Routine parentOfHandle(RoutineHandle other) {
  co_await other;
  note("parent:after handle " + std::to_string(engine::Time::frameCount()));
}

TEST_F(Routines, AwaitAnotherRoutineUntilItEnds) {
  host.startRoutine(parentOfChild());
  step(5, kEighth);
  const auto parent = of("parent");
  ASSERT_EQ(parent.size(), 2u);
  EXPECT_EQ(parent[0], "begin");
  EXPECT_EQ(of("child"), (Calls{"done", "~local"}));
  // The child ends in frame 3; its parent carries on in frame 3 or 4, never before.
  EXPECT_TRUE(parent[1] == "after child 3" || parent[1] == "after child 4") << parent[1];
}

TEST_F(Routines, AwaitARoutineOfAnotherObjectThatIsDestroyed) {
  Probe& other = probeOn("Other");
  RoutineHandle forever = other.startRoutine(everyFrame("forever"));
  host.startRoutine(parentOfHandle(forever));
  step(2, kEighth);
  EXPECT_EQ(of("parent"), Calls{});

  // Two frames have passed. The object goes at the end of frame 3, which finishes the awaited
  // routine, and the parent carries on in frame 4.
  world.destroy(other.gameObject());
  step(2, kEighth);
  EXPECT_EQ(of("parent"), Calls{"after handle 4"});
}

Routine throwsAfterAFrame() {
  LocalProbe local{"thrower"};
  co_await NextFrame{};
  throw std::runtime_error("out of ammunition");
}

TEST_F(Routines, AnErrorInARoutineEndsItWithALogLineAndNothingElse) {
  host.startRoutine("thrower", throwsAfterAFrame());
  host.startRoutine("other", everyFrame("other"));
  // The thrower fails in the first of these frames; the other routine must still get its turn in
  // both.
  step(2, kEighth);
  EXPECT_EQ(of("thrower"), Calls{"~local"});
  EXPECT_EQ(of("other"), (Calls{"1", "2"}));
  EXPECT_NE(engine::log::captured().find("[error] routine \"thrower\" ended by an error: out of ammunition"),
            std::string::npos)
      << engine::log::captured();
}

Routine loadsCamp() {
  LocalProbe local{"loader"};
  co_await NextFrame{};
  // Called from a running routine, this must not remove the host at once, since the coroutine
  // belongs to it. The swap is put off to the end of the frame, so find still sees the host on the
  // next line, and the routine is then destroyed at its second wait.
  engine::World::current()->loadSceneNow("camp");
  note(GameObject::find("Host") ? "loader:host still here" : "loader:host gone");
  co_await NextFrame{};
  note("loader:resumed");
}

TEST_F(Routines, ARoutineCanLoadASceneThatRemovesItsOwnObject) {
  host.startRoutine(loadsCamp());
  step(3, kEighth);
  EXPECT_EQ(of("loader"), (Calls{"host still here", "~local"})) << "the swap waits for the end of the frame";
  EXPECT_NE(engine::log::captured().find("use loadScene"), std::string::npos) << engine::log::captured();
  EXPECT_EQ(world.activeScene().name(), "camp");
  EXPECT_NE(GameObject::find("Camp"), nullptr);
}

}  // namespace
