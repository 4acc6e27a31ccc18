#pragma once
// Screen fades: the colour of a material animated from clear to the fade
// colour or back, over `fadeTime` seconds of game time. Changing `fadeIn`
// is enough to start a fade.

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

// Added to each camera by a fade; holds the material it would draw with.
class ScreenFadeControl : public engine::Component {
  ENGINE_COMPONENT(ScreenFadeControl, engine::Component)
  engine::MaterialRef fadeMaterial;
  // Draws a full-screen quad in the material's colour. Nothing calls it:
  // the fade shows on the scene elements that draw with the material.
  void OnCustomPostRender();
};

class ScreenFader : public engine::Component {
  ENGINE_COMPONENT(ScreenFader, engine::Component)
  bool fadeIn = true;    // next fade: true from the colour to clear, false to the colour
  float fadeTime = 2;    // seconds of game time
  engine::Color fadeColor{0, 0, 0, 1};
  engine::MaterialRef fadeMaterial = engine::makeMaterial("Unlit");
  bool faded = false;    // the screen is at the fade colour
  bool lastFadeIn = false;
  std::vector<engine::Ref<ScreenFadeControl>> fadeControls;

  void Update() override;
  engine::Routine DoFade();
  engine::Routine FadeIn();
  engine::Routine FadeOut();
  void SetFadersEnabled(bool value);
  void canTook();
  void doFadeBrix();

 private:
  void setAlpha(float alpha);
};
