#pragma once
// The rifle's rounds on the HUD: "rounds left / magazine" while it can
// fire, "Reloading" during a reload, and the reload cue (a button that
// reloads, for a phone has no R key) while the magazine is empty.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"
#include "platform/weapons/rifle_kit.h"

class AmmoCounter : public engine::Component {
  ENGINE_COMPONENT(AmmoCounter, engine::Component)

  engine::Ref<engine::RifleLauncher> launcher;    // the player's rifle
  engine::Ref<engine::ui::Text> ref_roundsText;   // shows the rounds
  engine::Ref<engine::GameObject> ref_reloadCue;  // shown while the magazine is empty

  void LateUpdate() override;

 private:
  int shownRounds_ = -1;  // what the text shows now; -1 before the first frame
  bool shownReloading_ = false;
};
