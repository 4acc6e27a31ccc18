#pragma once
// UI_helpingHand: the hostage indicator. The wounded person near the player
// shows the helping-hand button; pressing it shows the loader, whose ring
// fills by `loading_value` every frame while it shows, with a "Healing p %"
// text in the player's language, written each frame. At a full ring the loader resets itself, unless `isFinished` holds
// it.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class UI_helpingHand : public engine::Component {
  ENGINE_COMPONENT(UI_helpingHand, engine::Component)

  float loading_value = 0.01f;  // fill added per frame (not per second)
  engine::Ref<engine::ui::Image> helpingHand;
  engine::Ref<engine::ui::Image> helping_Loader;  // its parent object is the loader panel
  engine::Ref<engine::ui::Text> ref_healing;
  bool isFinished = false;

  void Start() override;
  void Update() override;

  void show_helpingLoader();
  void reset_helpingLoader();

  // "Healing {0} %" in the current language with the fill in percent,
  // rounded half to even.
  static std::string healingText(float fill);

 private:
  engine::GameObject* loaderPanel() const;
};
