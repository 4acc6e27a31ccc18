/*
 * Registers itself in the hub on Awake, which is where screens find it, and answers both lookups
 * through one bounds-checked helper.
 */
#include "core/template_settings.h"

#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/scene/asset_ref_codec.h"

ENGINE_REFLECT(Template_Settings) {
  r.field("ref_Text_Font", &Template_Settings::ref_Text_Font);
  r.field("ref_bg_Sprite", &Template_Settings::ref_bg_Sprite);
}

void Template_Settings::Awake() { Game_Controller::Instance().ref_templateSettings = this; }

namespace {
template <class T> T elementOrEmpty(const std::vector<T>& table, int index, const char* what) {
  // The sign is tested first, so the cast to an unsigned size sees no negative index.
  if (index >= 0 && static_cast<std::size_t>(index) < table.size()) return table[static_cast<std::size_t>(index)];
  // The warning's key holds both the kind and the index, so font 7 and background 7 each get their
  // own warning.
  engine::log::warningOnce(std::string("Template_Settings:") + what + std::to_string(index), "Template_Settings: no ",
                           what, " ", index, " (", table.size(), " in the table)");
  return T{};
}
}  // namespace

engine::FontAsset Template_Settings::get_Font(int font_ID) const { return elementOrEmpty(ref_Text_Font, font_ID, "font"); }

engine::SpriteAsset Template_Settings::get_BG(int bg_id) const { return elementOrEmpty(ref_bg_Sprite, bg_id, "background"); }
