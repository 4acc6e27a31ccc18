#pragma once
// The mini-map: a top-down camera draws into a render texture, which
// DrawMiniMap puts in the top-left corner of the GUI; MiniMapSwitch keeps
// the whole rig off while the player has turned the map off.

#include <string>

#include "platform/render/material.h"
#include "platform/scene/component.h"

class DrawMiniMap : public engine::Component {
  ENGINE_COMPONENT(DrawMiniMap, engine::Component)
  // Where the map goes, GUI pixels from the top left.
  static constexpr float kX = 40, kY = 60, kSize = 128;
  std::string miniMapTexture;  // the render texture a camera draws the map into
  engine::MaterialRef miniMapMaterial = engine::makeMaterial("Unlit");  // its colour tints the map

  // Only the repaint pass draws; the others only handle input.
  void OnGUI() override;
};

// Deactivates its object (the map's camera and drawer) when first made if
// the stored "MapOn" says the map is off; a missing value counts as on.
class MiniMapSwitch : public engine::Component {
  ENGINE_COMPONENT(MiniMapSwitch, engine::Component)

  void Awake() override;
};
