#pragma once
// Splash_settings: the splash scene's one step: 3 s after it shows, the
// menu scene "Main_MenuS" loads.

#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace engine {
class AudioSource;
}

class Splash_settings : public engine::Component {
  ENGINE_COMPONENT(Splash_settings, engine::Component)

  static constexpr float kSplashSeconds = 3;  // game time

  engine::Ref<engine::AudioSource> ref_source;

  void Start() override;
  void LoadNextScene();
};
