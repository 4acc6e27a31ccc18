/*
 * Holds one set of fonts and backgrounds and hands them out by index. Awake publishes the
 * component that wins claimSingleInstance, and the static counts read that instance. The language
 * event is static, so texts can subscribe and be refreshed without reaching an instance.
 */
#include "menus/screens/ui_theme.h"

#include "core/game_controller.h"
#include "core/single_instance.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(UI_Theme) {
  r.field("ref_Text_Font", &UI_Theme::ref_Text_Font);
  r.field("ref_bg_Sprite", &UI_Theme::ref_bg_Sprite);
}

void UI_Theme::Awake() {
  // A component that fails the claim must stop here, or it would replace the live instance in the
  // hub.
  if (!claimSingleInstance(instance, *this)) return;
  Game_Controller::Instance().ref_UI_Theme_Meta = this;
}

void UI_Theme::ref_updateAllText() { ref_Language_UI_Theme.raise(); }

// An index outside the list, negative ones included, gives an empty asset instead of reading past
// the end; getBackground keeps the same rule.
engine::FontAsset UI_Theme::getFont(int index) const {
  return index >= 0 && index < static_cast<int>(ref_Text_Font.size()) ? ref_Text_Font[static_cast<std::size_t>(index)]
                                                                        : engine::FontAsset{};
}

engine::SpriteAsset UI_Theme::getBackground(int index) const {
  return index >= 0 && index < static_cast<int>(ref_bg_Sprite.size()) ? ref_bg_Sprite[static_cast<std::size_t>(index)]
                                                                        : engine::SpriteAsset{};
}

int UI_Theme::fontCount() { return instance ? static_cast<int>(instance->ref_Text_Font.size()) : 0; }

int UI_Theme::backgroundCount() { return instance ? static_cast<int>(instance->ref_bg_Sprite.size()) : 0; }
