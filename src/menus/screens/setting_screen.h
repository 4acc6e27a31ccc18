#pragma once
// Setting_Screen: the settings dialog of the main menu: the sound and music
// toggles (their pictures show the stored state) and the aiming
// sensitivity slider.

#include <string>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"
#include "platform/ui/slider.h"

class Setting_Screen : public engine::Component {
  ENGINE_COMPONENT(Setting_Screen, engine::Component)

  engine::Ref<engine::GameObject> Sound_btn;  // each with an image
  engine::Ref<engine::GameObject> Music_btn;
  engine::SpriteAsset OnSprite;
  engine::SpriteAsset OffSprite;
  engine::Ref<engine::ui::Slider> sensitivity_Slider;
  bool enable = false;

  void OnEnable() override;
  void Start() override;

  void ButtonClicked(std::string name);
  void Set_Sensitivity();
  void ChangeSprite();

 private:
  engine::Routine butttonClick(std::string name);
  void showState(const engine::Ref<engine::GameObject>& button, bool on);
};
