#pragma once
// UI_Theme: the one holder of the menus' fonts and backgrounds for the
// whole run, and the event by which every localized label and button
// refreshes its text (after a change of language, say).

#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"

class UI_Theme : public engine::Component {
  ENGINE_COMPONENT(UI_Theme, engine::Component)

  std::vector<engine::FontAsset> ref_Text_Font;
  std::vector<engine::SpriteAsset> ref_bg_Sprite;
  static inline engine::Event<> ref_Language_UI_Theme;  // every enabled label and button listens
  static inline engine::Ref<UI_Theme> instance;

  void Awake() override;

  // Every subscribed label and button refreshes; nothing when none listens.
  static void ref_updateAllText();
  engine::FontAsset getFont(int index) const;
  engine::SpriteAsset getBackground(int index) const;
  // How many fonts and backgrounds the live instance holds (0 without one).
  static int fontCount();
  static int backgroundCount();
};
