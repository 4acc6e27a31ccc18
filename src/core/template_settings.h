#pragma once
// Fonts and backgrounds of the menus, by number; registers in the hub.

#include <vector>

#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"

class Template_Settings : public engine::Component {
  ENGINE_COMPONENT(Template_Settings, engine::Component)

  std::vector<engine::FontAsset> ref_Text_Font;
  std::vector<engine::SpriteAsset> ref_bg_Sprite;

  void Awake() override;
  // An index outside the table gives an empty reference (and a warning),
  // which leaves the label's own font or image in place.
  engine::FontAsset get_Font(int font_ID) const;
  engine::SpriteAsset get_BG(int bg_id) const;
};
