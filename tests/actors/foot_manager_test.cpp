// Footsteps: one every 0.34 s of walking; standing keeps the rest of the interval.

#include <gtest/gtest.h>

#include <vector>

#include "actors/foot_manager.h"
#include "actors/movement_controls.h"
#include "platform/audio/audio.h"
#include "support/game_fixture.h"

namespace {

// One rig carries the walking flag, the audio source and the Foot_Manager, wired together before
// the first frame. Steps are heard only through the source's list of played clips.
class FootstepTest : public GameTest {
 protected:
  FootstepTest() {
    engine::GameObject& rig = make("Player_Controller");
    movement = &rig.addComponent<LeftMovement>();
    source = &rig.addComponent<engine::AudioSource>();
    feet = &rig.addComponent<Foot_Manager>();
    feet->ref_AudioSource = source;
    feet->ref_audio_Clips = {{"sounds/footsteps/dirt_1.wav"}, {"sounds/footsteps/dirt_2.wav"}};
  }
  // Frames of `dt` while walking (or standing); the frames on which a step played.
  std::vector<int> walk(int frames, double dt, bool moving = true) {
    movement->isMoving = moving;
    std::vector<int> stepped;
    for (int i = 1; i <= frames; ++i) {
      // The list of played clips only grows here, so a frame counts as a step when the list is
      // longer after it. Frames are numbered from 1 in each call.
      const std::size_t before = source->playedClips().size();
      frame(dt);
      if (source->playedClips().size() > before) stepped.push_back(i);
    }
    return stepped;
  }
  LeftMovement* movement = nullptr;
  engine::AudioSource* source = nullptr;
  Foot_Manager* feet = nullptr;
};

TEST_F(FootstepTest, AStepEvery034SecondsWhileWalking) {
  EXPECT_EQ(walk(6, 0.17), (std::vector<int>{2, 4, 6})) << "0.34 s exactly: every second frame";
}

TEST_F(FootstepTest, AtTheFirstFrameThatBringsTheCountToZeroOrBelow) {
  // Two frames make 0.25 s, short of 0.34; the third makes 0.375 and brings the count to -0.035,
  // so the step falls there.
  EXPECT_EQ(walk(9, 0.125), (std::vector<int>{3, 6, 9}));
}

TEST_F(FootstepTest, StandingKeepsTheRestOfTheInterval) {
  EXPECT_TRUE(walk(1, 0.125).empty());       // 0.215 s left
  EXPECT_TRUE(walk(10, 0.125, false).empty());
  EXPECT_FLOAT_EQ(feet->time, 0.34f - 0.125f);
  EXPECT_TRUE(walk(1, 0.125).empty());       // 0.09 s left
  // 0.09 - 0.125 is below zero. Had standing reset the interval, this frame would still be silent.
  EXPECT_EQ(walk(1, 0.125), std::vector<int>{1});
}

}  // namespace
