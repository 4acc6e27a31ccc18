#pragma once
// The player's footsteps, played through an audio source of its object.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

// A footstep every kStepInterval seconds while the LeftMovement on the same
// object moves the player. Standing still keeps the count-down where it
// was, so the first step after a pause comes after the rest of the interval.
class Foot_Manager : public engine::Component {
  ENGINE_COMPONENT(Foot_Manager, engine::Component)
  static constexpr float kStepInterval = 0.34f;  // seconds

  std::vector<engine::AudioClip> ref_audio_Clips;  // one at random per step
  engine::Ref<engine::AudioSource> ref_AudioSource;
  float time = kStepInterval;  // seconds until the next step

  void Update() override;

 private:
  void playStep();
};
