#pragma once
// The scene's light, sky and fog. One of each is used: the first enabled
// one; without any the renderer uses the defaults below.

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

// The sun: a directional light shining along its object's forward.
class Light : public Component {
  ENGINE_COMPONENT(Light, Component)
  Color color{1.0f, 0.95f, 0.85f, 1};
  float intensity = 1;  // multiplies color; 0 turns it off

  void OnEnable() override;
  void OnDisable() override;
};

// Ambient light (a sky colour from above blending into a ground colour from
// below), distance fog and the sky behind everything.
class RenderSettings : public Component {
  ENGINE_COMPONENT(RenderSettings, Component)
  Color ambientSkyColor{0.45f, 0.50f, 0.58f, 1};
  Color ambientGroundColor{0.25f, 0.22f, 0.18f, 1};
  bool fog = true;
  Color fogColor{0.60f, 0.64f, 0.66f, 1};
  float fogStartDistance = 25;  // scene units from the camera: no fog nearer
  float fogEndDistance = 160;   // all fog from here on
  // Sky panorama (asset path): u goes once around the horizon, v from the
  // zenith (top row) down to 20 degrees below the horizon (bottom row).
  // Empty: the camera's background colour.
  std::string skyTexture;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
