/*
 * Drives an Animator on Body through graphs read from JSON files and checks the state it is in,
 * the callbacks in the journal, the pose of Arm and the warnings in the log. A graph is named
 * before the first step, and that step enters the default state. Parameters set afterwards take
 * effect in the next step. Most tests begin with animatorWith, which takes that first step and
 * empties the journal, so their clips are already 1/8 s in. The parameterised suites build their
 * cases from a table: loop flags, root motion and graphs that are refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/anim/anim.h"

namespace {

using engine::Animator;
using engine::StateMachineBehaviour;
using engine::Vec3;

// Records its callbacks in the journal as "<label>:<enter|exit> <state>".
template <const char* Label> class Recorder : public StateMachineBehaviour {
 public:
  // The journal is shared by all recorders, so it also shows the order in which different
  // behaviours are called.
  void OnStateEnter(Animator&, const std::string& state) override { test::journal().push_back(std::string(Label) + ":enter " + state); }
  void OnStateExit(Animator&, const std::string& state) override { test::journal().push_back(std::string(Label) + ":exit " + state); }
};
// A string literal cannot be a template argument, but a named array with static storage can. Each
// array gives a Recorder type of its own.
constexpr char kFirst[] = "First";
constexpr char kSecond[] = "Second";

class AnimatorTest : public test::AnimTest {
 protected:
  // The graphs list behaviours by name, and a graph with an unknown name is refused, so both must
  // be registered before any graph is read. Each factory hands out a new object that the receiver
  // owns.
  AnimatorTest() {
    Animator::registerBehaviour("First", [] { return std::unique_ptr<StateMachineBehaviour>(new Recorder<kFirst>); });
    Animator::registerBehaviour("Second", [] { return std::unique_ptr<StateMachineBehaviour>(new Recorder<kSecond>); });
  }

  // An animator on Body running `graph`, past its Start.
  Animator& animatorWith(std::string graph) {
    Animator& animator = body.addComponent<Animator>();
    animator.graph = std::move(graph);
    // One frame is enough to run Start and enter the default state. The take() after it drops that
    // state's enter callback, so tests see only their own transitions.
    step(1, kEighth);
    take();
    return animator;
  }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndEntersIt) {
  Animator& animator = body.addComponent<Animator>();
  animator.graph = "fighter";
  // Naming a graph does nothing by itself: there is no current state until the first step.
  EXPECT_EQ(animator.currentStateName(), "");
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_TRUE(animator.isInState("Idle"));
  EXPECT_EQ(take(), std::vector<std::string>{"First:enter Idle"});
}

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
  Animator& animator = animatorWith("fighter");
  animator.setTrigger("Fire");
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  // Shoot plays a 1 s clip at speed 2 and leaves at exit time 1.
  run(0.375);
  // At speed 2 a 1/8 s frame moves the clip by 0.25 s. Three frames bring it to 0.75, short of the
  // exit time, and the fourth brings it to 1 and leaves.
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  run(0.125);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  // Long enough for Shoot to be entered again if the trigger were still set.
  run(1.0);
  EXPECT_EQ(animator.currentStateName(), "Idle") << "the trigger was consumed by the first transition";
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesItUnlessReset) {
  Animator& animator = animatorWith("fighter");
  animator.setTrigger("Fire");
  step(1, kEighth);
  ASSERT_EQ(animator.currentStateName(), "Shoot");
  animator.setTrigger("Fire");  // Shoot has no transition on Fire: it stays set
  run(0.5);
  // Shoot left through its exit time in this last frame. The trigger is still set, but a frame
  // takes one transition at most, so Idle uses it in the next.
  ASSERT_EQ(animator.currentStateName(), "Idle");
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Shoot");

  run(0.5);
  ASSERT_EQ(animator.currentStateName(), "Idle");
  animator.setTrigger("Fire");
  // Reset before any step, so no transition gets to see the trigger.
  animator.resetTrigger("Fire");
  run(0.5);
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolConditionsFollowTheValue) {
  Animator& animator = animatorWith("fighter");
  EXPECT_FALSE(animator.getBool("canRun"));
  animator.setBool("canRun", true);
  // The stored value changes at once, while the state follows in the next step.
  EXPECT_TRUE(animator.getBool("canRun"));
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Run");
  run(0.5);
  EXPECT_EQ(animator.currentStateName(), "Run") << "a bool is not consumed";
  animator.setBool("canRun", false);
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AtMostOneTransitionFiresPerFrame) {
  Animator& animator = animatorWith("fighter");
  animator.setBool("canRun", true);  // Idle -> Run comes first in the file
  animator.setTrigger("Fire");       // then Run -> Shoot
  // Both conditions hold already, yet the first frame stops at Run. The trigger was not used by
  // that transition, so it survives for the second frame.
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Run");
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Shoot");
}

TEST_F(AnimatorTest, AnAnyStateTransitionLeavesEveryStateButNeverReentersItsTarget) {
  Animator& animator = animatorWith("fighter");
  animator.setBool("canRun", true);
  step(1, kEighth);
  // Drops the callbacks of entering Run, leaving only the move to Dead for the check below.
  take();
  animator.setTrigger("canDie");
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Dead");
  EXPECT_EQ(take(), (std::vector<std::string>{"First:exit Run", "Second:exit Run", "First:enter Dead", "Second:enter Dead"}))
      << "the state left exits first, then the one entered, behaviours in listed order";

  // An any-state transition also applies while in Dead, its own target. Firing there would exit
  // and re-enter the state and show in the journal.
  animator.setTrigger("canDie");
  run(0.5);
  EXPECT_EQ(animator.currentStateName(), "Dead");
  EXPECT_TRUE(take().empty());
}

TEST_F(AnimatorTest, TheStatesClipMovesTheChildrenAtTheStatesSpeed) {
  Animator& animator = animatorWith("fighter");  // Idle: slide_loop, already 1/8 s in
  run(0.125);
  // Two frames in, at 0.25 s, x is 0.5: the clip slides 2 units a second.
  EXPECT_NEAR(arm.transform().localPosition().x, 0.5, 1e-5);
  animator.setTrigger("Fire");  // Shoot: the same clip at speed 2, holding its last pose
  run(0.375);  // the frame of the transition shows the clip's start, then 2 frames at speed 2
  // Two frames at speed 2 are 2 x 0.25 = 0.5 s of clip, and at 2 units a second x is 1.
  EXPECT_NEAR(arm.transform().localPosition().x, 2 * (2 * 0.25), 1e-5);
}

TEST_F(AnimatorTest, ATransitionFadeBlendsFromThePoseShown) {
  Animator& animator = animatorWith("fader");  // Slide, 1/8 s in
  run(0.375);  // Arm at (1, 0, 0)
  animator.setTrigger("up");
  step(1, kEighth);  // enters Raise, still showing the pose held
  EXPECT_EQ(animator.currentStateName(), "Raise");
  // In its first frame the new state has no weight yet, so y has not moved and there is no jump.
  EXPECT_NEAR(arm.transform().localPosition().y, 0, 1e-5);
  run(0.25);
  EXPECT_NEAR(arm.transform().localPosition().y, 2, 1e-5);
  // Two frames into the fade x has dropped from 1 to 0.5, and y is at half of the 4 it reaches two
  // frames later. The fade starts from the pose that was shown, not from the start of Slide.
  EXPECT_NEAR(arm.transform().localPosition().x, 0.5, 1e-5);
  run(0.25);
  EXPECT_NEAR(arm.transform().localPosition().y, 4, 1e-5);
}

struct LoopCase {
  const char* graph;
  float armXAt1_5;  // 1.5 s after Start
};

class StateLoopTest : public AnimatorTest, public testing::WithParamInterface<LoopCase> {};

// Skips animatorWith, whose extra frame would shift the time: run(1.5) is 12 frames including the
// one that starts the graph.
TEST_P(StateLoopTest, AStatesLoopFlagOverridesTheClipsWrap) {
  Animator& animator = body.addComponent<Animator>();
  animator.graph = GetParam().graph;
  run(1.5);
  EXPECT_NEAR(arm.transform().localPosition().x, GetParam().armXAt1_5, 1e-5);
}

// The slide takes 1 s and ends at x = 2. At 1.5 s a loop is back at 0.5 s, so x is 1, while a clip
// that holds stays at 2.
INSTANTIATE_TEST_SUITE_P(Loops, StateLoopTest,
                         testing::Values(LoopCase{"hold_looping_clip", 2.0f},  // loop false: holds the end
                                         LoopCase{"loop_once_clip", 1.0f},     // loop true: half-way again
                                         LoopCase{"clip_wrap", 2.0f}),         // absent: the clip's clamp
                         [](const auto& info) { return std::string(info.param.graph); });

struct RootCase {
  const char* name;
  const char* graph;
  bool applyRootMotion;
  float travelled;  // along the body's forward axis after 1.5 s of walking
  float armY;       // the child's curve at 1.5 s
};

// Shares the registered behaviours and the rig, and takes its graph and expected distances from
// the table.
class RootMotionTest : public AnimatorTest, public testing::WithParamInterface<RootCase> {};

TEST_P(RootMotionTest, RootCurvesMoveTheObjectOnlyWithRootMotion) {
  const RootCase& c = GetParam();
  // Starting away from the origin and turned by 90 degrees exposes two mistakes: writing the root
  // curve as an absolute position, and moving along the world's axes instead of the body's.
  body.transform().setLocalPosition({10, 0, 0});
  body.transform().setLocalEulerAngles({0, 90, 0});
  const Vec3 start = body.transform().localPosition();
  const Vec3 forward = body.transform().forward();
  Animator& animator = body.addComponent<Animator>();
  animator.graph = c.graph;
  animator.applyRootMotion = c.applyRootMotion;
  // Root motion adds up over the loop, 1 + 0.5 = 1.5 units, and must not jump back where the clip
  // wraps. Arm's own curve does wrap, so its y is 0.5.
  run(1.5);  // crosses a loop boundary
  const Vec3 moved = body.transform().localPosition() - start;
  // The dot product with forward is the signed distance walked, negative for the backwards graph.
  // The check after it takes that part away and expects nothing sideways or upwards to be left.
  EXPECT_NEAR(glm::dot(moved, forward), c.travelled, 1e-4);
  EXPECT_NEAR(glm::length(moved - forward * glm::dot(moved, forward)), 0, 1e-4) << "only along its own forward axis";
  // The facing graph's root curve turns towards +x, and that turn must not be added to the body.
  EXPECT_NEAR(yawOf(body), 90, 1e-3);
  EXPECT_NEAR(arm.transform().localPosition().y, c.armY, 1e-5) << "children move either way";
}

// root_walk: the root walks 1 unit along +z per 1 s loop; root_facing: it
// faces +x and walks 1 unit along +x, so forward for the root too. Arm
// rises 1 per loop in both.
INSTANTIATE_TEST_SUITE_P(
    RootMotion, RootMotionTest,
    testing::Values(RootCase{"on", "walker", true, 1.5f, 0.5f},
                    RootCase{"off", "walker", false, 0.0f, 0.5f},
                    RootCase{"backwards", "walker_backwards", true, -1.5f, 0.5f},
                    RootCase{"in_the_roots_own_axes", "walker_facing", true, 1.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, RootMotionCanBeSwitchedWhileWalking) {
  Animator& animator = body.addComponent<Animator>();
  animator.graph = "walker";
  animator.applyRootMotion = true;
  run(0.5);
  animator.applyRootMotion = false;
  run(0.5);
  animator.applyRootMotion = true;
  run(0.25);
  // 0.5 walked before the switch and 0.25 after it. The half second with root motion off is lost,
  // not caught up on when it comes back on. The body is not turned here, so forward is +z.
  EXPECT_NEAR(body.transform().localPosition().z, 0.75, 1e-4);
}

TEST_F(AnimatorTest, UnknownParametersAreIgnoredWithOneWarning) {
  Animator& animator = animatorWith("fighter");
  animator.setTrigger("noSuchTrigger");
  animator.setTrigger("noSuchTrigger");
  // Fire exists, so this must neither set the trigger, which would lead to Shoot, nor pass as an
  // unknown name: it has a warning of its own.
  animator.setBool("Fire", true);  // a trigger, not a bool
  step(1, kEighth);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  // Two calls, one line. The quotes in the search keep longer names from matching.
  EXPECT_EQ(warningsAbout("\"noSuchTrigger\""), 1);
  EXPECT_EQ(warningsAbout("has no bool \"Fire\""), 1);
}

struct BadGraphCase {
  const char* graph;
  const char* where;   // the JSON path, or the position for a syntax error
  const char* reason;
};

class BadGraphTest : public AnimatorTest, public testing::WithParamInterface<BadGraphCase> {};

// A refused graph leaves the animator without a state but still usable: setting parameters and
// stepping must not fail.
TEST_P(BadGraphTest, IsRefusedWithFilePathAndReasonAndTheAnimatorStaysIdle) {
  const BadGraphCase& c = GetParam();
  Animator& animator = animatorWith(c.graph);
  animator.setTrigger("canDie");
  animator.setBool("canRun", true);
  run(0.25);
  EXPECT_EQ(animator.currentStateName(), "");
  // The log names the file first, then the place in it, then the reason. File and place are
  // checked as one string, so the path must directly follow the file name.
  const std::string file = std::string("animators/") + c.graph + ".json: ";
  EXPECT_TRUE(logged(file + c.where)) << engine::log::captured();
  EXPECT_TRUE(logged(c.reason)) << engine::log::captured();
  // Counts warning lines that quote the graph's name: one for the whole run, not one per frame.
  EXPECT_EQ(warningsAbout(std::string("\"") + c.graph + "\""), 1);
  EXPECT_EQ(warningsAbout("\"canDie\""), 0) << "parameters of a refused graph are ignored quietly";
}

// Paths count from 0, so /states/1 is the second state. A misspelt member is reported under the
// spelling found in the file, as in "exittime". The case without a file has no path to give, so
// its empty place checks the file prefix alone.
INSTANTIATE_TEST_SUITE_P(
    Graphs, BadGraphTest,
    testing::Values(
        BadGraphCase{"bad_graph_syntax", "/states/1: line ", "not valid JSON"},
        BadGraphCase{"bad_graph_no_states", "/: ", "missing member \"states\""},
        BadGraphCase{"bad_graph_empty_states", "/states: ", "at least one state"},
        BadGraphCase{"bad_graph_unknown_state", "/transitions/0/to: ", "no state named \"Nowhere\""},
        BadGraphCase{"bad_graph_unknown_parameter", "/transitions/0/conditions/0/trigger: ", "no parameter named \"canDie\""},
        BadGraphCase{"bad_graph_bool_as_trigger", "/transitions/0/conditions/0/trigger: ", "\"canRun\" is not a trigger"},
        BadGraphCase{"bad_graph_exit_time", "/transitions/0/exitTime: ", "0..1"},
        BadGraphCase{"bad_graph_state_twice", "/states/1: ", "\"Idle\" is used twice"},
        BadGraphCase{"bad_graph_behaviour", "/states/0/behaviours/0: ", "\"NoSuchBehaviour\""},
        BadGraphCase{"bad_graph_no_condition", "/transitions/0: ", "needs a condition or an exit time"},
        BadGraphCase{"bad_graph_member", "/transitions/0/exittime: ", "unknown member"},
        BadGraphCase{"bad_graph_parameter_type", "/parameters/0/type: ", "\"trigger\" or \"bool\""},
        BadGraphCase{"bad_graph_default_state", "/defaultState: ", "no state named \"Sleep\""},
        BadGraphCase{"no_such_graph_file", "", "cannot be read"}),
    [](const auto& info) { return std::string(info.param.graph); });

}  // namespace
