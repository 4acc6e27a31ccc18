#pragma once
// Small sound components of a scene, each using the audio source of its
// own object: the opening voice, full volume, and the footsteps.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

// Starts the object's audio source 2 s (game time) after the scene begins.
class Starting_Voices : public engine::Component {
  ENGINE_COMPONENT(Starting_Voices, engine::Component)
  static constexpr float kDelay = 2;  // seconds

  void Start() override;
  void playVoices();
};

// Sets the object's audio source to full volume when first active.
class SoundHandler : public engine::Component {
  ENGINE_COMPONENT(SoundHandler, engine::Component)
  void Start() override;
};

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
