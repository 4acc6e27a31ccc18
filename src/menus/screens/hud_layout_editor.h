#pragma once
// The HUD layout editor, a panel of the Controls screen that its "HUD
// layout" button shows: stand-ins of the battle HUD's pieces and both
// joystick zones, which the player drags into place, resizes and fades; a
// left-handed mirror, a reset, and "Done", which keeps the layout for this
// screen's aspect class and hides the panel. Each time it shows it starts
// from what is stored.

#include <optional>
#include <string>
#include <vector>

#include "core/hud_layout.h"
#include "core/hud_placement.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/joystick.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

class HudLayoutEditor : public engine::Component {
  ENGINE_COMPONENT(HudLayoutEditor, engine::Component)

  static constexpr float kScaleStep = 1.15f;   // per tap on Bigger or Smaller
  static constexpr float kOpacityStep = 0.2f;  // per tap on Fainter or Bolder

  // Stand-ins named as the battle's pieces; each zone object carries a
  // disabled Joystick (the battle's own fields) and its child "Ring".
  std::vector<engine::Ref<engine::ui::RectTransform>> pieces;
  std::vector<engine::Ref<engine::input::Joystick>> sticks;
  engine::Ref<engine::ui::RectTransform> ref_toolbar;  // touches on it never drag
  engine::Ref<engine::ui::Text> ref_title;             // the title and the aspect class

  void OnEnable() override;
  void Update() override;
  void OnGUI() override;

  void Mirror();
  void ResetLayout();
  void Bigger();
  void Smaller();
  void Fainter();
  void Bolder();
  void Done();

  const hud::Layout& layout() const { return layout_; }
  const std::string& selected() const { return selected_; }

 private:
  void takeHandles();
  void showTitle();
  void refresh();
  void showZone(const engine::input::Joystick& stick);
  bool onToolbar(engine::Vec2 screenPoint) const;
  std::string pieceAt(engine::Vec2 screenPoint) const;
  void drag(engine::Vec2 screenDelta);
  void resizeSelected(float factor);
  void fadeSelected(float step);

  hud::AspectClass aspect_ = hud::AspectClass::SixteenNine;
  hud::Layout layout_;
  hud::PieceSet set_;
  std::string selected_;          // the piece the last drag began on
  std::optional<int> dragTouch_;  // the finger that drags it
};
