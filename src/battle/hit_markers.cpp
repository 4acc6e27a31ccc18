/*
 * Records the game time of the last hit and draws the mark from it. The event handler hit() writes
 * only that time; OnGUI() reads it back through showing(), so a further hit while the mark is up
 * simply restarts its time. Hits count only between OnEnable() and OnDisable().
 */
#include "battle/hit_markers.h"

#include "core/keys.h"
#include "platform/device/screen.h"
#include "platform/gui/gui.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

ENGINE_REFLECT(HitMarkers) { r.field("ref_crossHair", &HitMarkers::ref_crossHair); }

// Read once: a later change of the setting does not reach this component.
void HitMarkers::Start() { on_ = keys::read(keys::HitMarkers) == 1; }

void HitMarkers::OnEnable() { enemyHit.add(this, &HitMarkers::hit); }
void HitMarkers::OnDisable() { enemyHit.remove(this, &HitMarkers::hit); }

void HitMarkers::hit() {
  if (on_) lastHit_ = engine::Time::time();
}

bool HitMarkers::showing() const { return lastHit_ >= 0 && engine::Time::time() - lastHit_ < kSeconds; }

// Four short strokes on the crosshair's diagonals, white on a dark edge.
void HitMarkers::OnGUI() {
  if (!showing()) return;
  const float h = static_cast<float>(engine::Screen::height());
  engine::Vec2 centre{static_cast<float>(engine::Screen::width()) / 2, h / 2};
  // Without a UI system, a crosshair or its placement, the mark stays at the screen's centre.
  if (engine::ui::UiSystem* ui = engine::ui::UiSystem::current(); ui && ref_crossHair)
    if (const engine::ui::Placed* p = ui->find(ref_crossHair->gameObject()))
      centre = {p->rect.x + p->rect.width / 2, p->rect.y + p->rect.height / 2};
  const float reach = kReach * h, length = kLength * h, thick = kThickness * h;
  for (const engine::Vec2 d : {engine::Vec2{1, 1}, engine::Vec2{-1, 1}, engine::Vec2{1, -1}, engine::Vec2{-1, -1}}) {
    // A stroke of small squares from `reach` outward along the diagonal.
    for (float s = 0; s <= length; s += thick * 0.5f) {
      // 0.7071 is 1/√2, which brings a diagonal such as (1, 1) to length 1, so `reach` is a true
      // distance from the centre.
      const engine::Vec2 at = centre + d * ((reach + s) * 0.7071f);
      engine::GUI::drawQuad(at.x - thick / 2, at.y - thick / 2, thick, thick, {1, 1, 1, 0.95f});
    }
  }
}
