#pragma once
// The controls and accessibility screen, opened over the settings of either
// menu flow (each shows and hides it with an ActiveSwitch, so closing it
// leaves the settings where they were). Its option rows are Option_Toggle
// and Option_Slider widgets; this component sets the texts' language when
// it opens, hears the volumes at once, and opens the HUD layout editor.
// The back key closes it as its Back button does.

#include "platform/core/object.h"
#include "platform/scene/component.h"

class Controls_Screen : public engine::Component {
  ENGINE_COMPONENT(Controls_Screen, engine::Component)

  // Shown by "HUD layout" over this screen; its own back button returns.
  engine::Ref<engine::GameObject> hudLayoutEditor;

  void OnEnable() override;
  void Update() override;

  void Open_Hud_Layout();
  void Apply_Volumes();  // bound to the volume sliders after they store
};
