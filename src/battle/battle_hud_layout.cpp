/*
 * Collects the assigned HUD rectangles and joysticks once at start, then applies the layout loaded
 * for the screen's aspect class.
 */
#include "battle/battle_hud_layout.h"

#include "platform/device/screen.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(BattleHudLayout) {
  r.field("pieces", &BattleHudLayout::pieces);
  r.field("sticks", &BattleHudLayout::sticks);
}

void BattleHudLayout::Start() {
  for (auto& rect : pieces)
    if (rect) set_.pieces.emplace_back(*rect);
  for (auto& stick : sticks)
    if (stick) set_.sticks.emplace_back(*stick);
  layOut(engine::Screen::aspect());
}

void BattleHudLayout::Update() {
  const float aspect = engine::Screen::aspect();
  // An exact comparison is enough, since the aspect is stored unchanged after each layout.
  if (aspect != laidOutFor_) layOut(aspect);
}

void BattleHudLayout::layOut(float aspect) {
  set_.apply(hud::load(hud::aspectClassOf(aspect)), aspect);
  laidOutFor_ = aspect;
}
