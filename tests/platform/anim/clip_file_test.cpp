/*
 * Feeds one broken clip file after another to a ClipPlayer and checks that each is refused with a
 * message precise enough to find the mistake. The table pairs a clip name with the place and
 * reason expected in the log. One shared test body asks for the clip through both play() and
 * crossFade(), lets time pass, then looks at the pose and the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "anim_fixture.h"
#include "platform/anim/anim.h"

namespace {

struct BadClipCase {
  const char* clip;
  const char* where;  // the JSON path, or the position for a syntax error
  const char* reason;
};

class BadClipTest : public test::AnimTest, public testing::WithParamInterface<BadClipCase> {};

TEST_P(BadClipTest, IsRefusedWithFilePathAndReasonAndCannotPlay) {
  const BadClipCase& c = GetParam();
  auto& player = body.addComponent<engine::ClipPlayer>();
  // The clip is listed first, so the refusal comes from the file's content and not from an unknown
  // name.
  player.clips = {c.clip};
  EXPECT_FALSE(player.play(c.clip));
  EXPECT_FALSE(player.crossFade(c.clip));
  run(0.25);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(arm.transform().localPosition(), engine::Vec3(0)) << "nothing of a refused clip is applied";
  EXPECT_TRUE(logged(std::string("clips/") + c.clip + ".json: " + c.where)) << engine::log::captured();
  EXPECT_TRUE(logged(c.reason)) << engine::log::captured();
  // Two requests were refused above, yet only one warning may name the clip in quotes.
  EXPECT_EQ(warningsAbout(std::string("\"") + c.clip + "\""), 1);
}

// The clip name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, BadClipTest,
    testing::Values(BadClipCase{"bad_clip_syntax", "/curves/0: line ", "not valid JSON"},
                    BadClipCase{"bad_clip_no_length", "/: ", "missing member \"length\""},
                    BadClipCase{"bad_clip_zero_length", "/length: ", "more than 0 seconds"},
                    BadClipCase{"bad_clip_wrap", "/wrap: ", "\"pingpong\""},
                    BadClipCase{"bad_clip_short_key", "/curves/0/position/1: ", "[time, x, y, z]"},
                    BadClipCase{"bad_clip_key_time", "/curves/0/position/1: ", "outside the clip"},
                    BadClipCase{"bad_clip_key_order", "/curves/0/rotation/1: ", "must increase"},
                    BadClipCase{"bad_clip_no_channel", "/curves/0: ", "needs \"position\", \"rotation\" or \"scale\""},
                    BadClipCase{"bad_clip_twice", "/curves/1: ", "\"Arm\" has curves twice"},
                    BadClipCase{"bad_clip_key_text", "/curves/0/scale/0/2: ", "expected a number, got"},
                    BadClipCase{"bad_clip_member", "/curves/0/positon: ", "unknown member"},
                    BadClipCase{"bad_clip_event_time", "/events/0/time: ", "outside the clip"},
                    BadClipCase{"bad_clip_event_order", "/events/1: ", "must not decrease"},
                    BadClipCase{"bad_clip_event_function", "/events/0/function: ", "non-empty string"}),
    [](const auto& info) { return std::string(info.param.clip); });

}  // namespace
