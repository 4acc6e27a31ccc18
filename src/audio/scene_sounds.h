#pragma once
// Small sound components of a scene, each using the audio source of its
// own object: the opening voice and full volume (the footsteps, which
// follow the player's movement, live with the actors).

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
