/*
 * Two separate components: one draws the map texture in the repaint pass, tinted by its material's
 * colour, and the other switches its own object off on Awake when the stored setting is 0.
 */
#include "effects/mini_map.h"

#include "core/keys.h"
#include "platform/gui/gui.h"
#include "platform/render/material_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(DrawMiniMap) {
  r.field("miniMapTexture", &DrawMiniMap::miniMapTexture);
  r.field("miniMapMaterial", &DrawMiniMap::miniMapMaterial);
}

ENGINE_REFLECT(MiniMapSwitch) {}

void DrawMiniMap::OnGUI() {
  if (engine::GUI::currentEvent().type != engine::GUI::EventType::Repaint) return;
  engine::GUI::drawTexture(kX, kY, kSize, kSize, miniMapTexture, miniMapMaterial->color);
}

void MiniMapSwitch::Awake() {
  if (keys::read(keys::MapOn) == 0) gameObject().setActive(false);
}
