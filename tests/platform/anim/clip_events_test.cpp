/*
 * Plays clips that carry events and checks which operations they call on the components of the
 * animated object, and when. A Probe on Body writes the calls to the journal, and calls() filters
 * them out of it. Clips run either through a ClipPlayer started by hand or through a state of an
 * Animator, always in frames of 1/8 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/anim/anim.h"

namespace {

using Calls = std::vector<std::string>;

class ClipEventsTest : public test::AnimTest {
 protected:
  // The label is what of("Body") later looks up in the journal, so the two must match.
  ClipEventsTest() { body.addComponent<test::Probe>().label = "Body"; }

  // The operations the clips called, without the probe's own hooks.
  static Calls calls() {
    // Leaves the journal as it is, so a test may call this more than once and gets every call
    // since the start.
    Calls out;
    for (const std::string& e : of("Body"))
      if (e == "Ping" || e == "Pong") out.push_back(e);
    return out;
  }

  // Automatic play is off, so the clip's time starts at the test's own play() and not at the
  // component's Start.
  engine::ClipPlayer& player(const char* clip) {
    auto& p = body.addComponent<engine::ClipPlayer>();
    p.clips = {clip};
    p.playAutomatically = false;
    return p;
  }
};

struct EventRunCase {
  const char* name;
  const char* clip;
  double seconds;
  Calls expected;
};

class ClipEventRunTest : public ClipEventsTest, public testing::WithParamInterface<EventRunCase> {};

TEST_P(ClipEventRunTest, EventsFireInTheFrameThePlayHeadPassesThem) {
  const EventRunCase& c = GetParam();
  player(c.clip).play(c.clip);
  run(c.seconds);
  EXPECT_EQ(calls(), c.expected);
}

// beat_loop lasts 1 s, so in 2.0 s it passes its start at 0, 1 and 2: three Pings with two Pongs
// between them.
INSTANTIATE_TEST_SUITE_P(
    Runs, ClipEventRunTest,
    testing::Values(
        // An event at 0 fires as the clip starts; a loop fires every pass.
        EventRunCase{"LoopStart", "beat_loop", 0.125, {"Ping"}},
        EventRunCase{"LoopBeforeHalf", "beat_loop", 0.375, {"Ping"}},
        EventRunCase{"LoopTwice", "beat_loop", 2.0, {"Ping", "Pong", "Ping", "Pong", "Ping"}},
        // A once clip calls its last-key event at its end, and only once.
        EventRunCase{"OnceBeforeFirst", "beat_once", 0.625, {}},
        EventRunCase{"OnceToEnd", "beat_once", 1.0, {"Pong", "Ping"}},
        EventRunCase{"OnceLongAfter", "beat_once", 3.0, {"Pong", "Ping"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipEventsTest, AClipLeftBeforeAnEventNeverCallsIt) {
  engine::ClipPlayer& p = player("beat_once");
  p.play("beat_once");
  // Neither event is due by now: at 0.625 s the same clip has still called nothing.
  run(0.5);
  p.stop();
  run(1.0);
  EXPECT_TRUE(calls().empty());
}

TEST_F(ClipEventsTest, APausedWorldHoldsTheEvents) {
  player("beat_loop").play("beat_loop");
  run(0.25);
  world.clock().setTimeScale(0);
  // Sixteen frames pass with no clip time. The play head stays at 0.25 s, and the Ping at 0 must
  // not fire again.
  run(2.0);
  world.clock().setTimeScale(1);
  EXPECT_EQ(calls(), Calls{"Ping"});
}

TEST_F(ClipEventsTest, AnAnimatorStatesClipCallsTheAnimatorsObject) {
  auto& animator = body.addComponent<engine::Animator>();
  animator.graph = "beats";
  run(0.5);
  EXPECT_TRUE(calls().empty()) << "the waiting state has no clip";
  animator.setTrigger("Go");
  // Room for the frame of the transition, the clip and the way back to Wait.
  run(1.25);
  EXPECT_EQ(calls(), (Calls{"Pong", "Ping"}));
  EXPECT_EQ(animator.currentStateName(), "Wait");
}

TEST_F(ClipEventsTest, AnEventNoComponentHearsIsWarnedAboutOnce) {
  player("beat_unheard").play("beat_unheard");
  run(2.0);
  // The unheard event must not stop the clip or fill the log.
  EXPECT_EQ(warningsAbout("\"Shout\""), 1) << engine::log::captured();
}

}  // namespace
