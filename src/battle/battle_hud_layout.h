#pragma once
// Lays the battle HUD out as the player arranged it for this screen's
// aspect class (core/hud_layout.h): its buttons, counters and both
// joystick zones. Laid out again when the screen changes shape.

#include <optional>
#include <vector>

#include "core/hud_placement.h"
#include "platform/core/object.h"
#include "platform/input/joystick.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

class BattleHudLayout : public engine::Component {
  ENGINE_COMPONENT(BattleHudLayout, engine::Component)

  std::vector<engine::Ref<engine::ui::RectTransform>> pieces;  // named as the layout names them
  std::vector<engine::Ref<engine::input::Joystick>> sticks;

  void Start() override;
  void Update() override;

 private:
  void layOut(float aspect);

  hud::PieceSet set_;
  std::optional<float> laidOutFor_;  // the aspect (width / height) of the last layout
};
