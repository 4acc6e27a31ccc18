/*
 * Keeps a label or a button's caption in step with the current language and theme. Two name tables
 * turn the stored enum member into a localization key, and showText writes text and font for both
 * components. Each component adds its update method to UI_Theme's listeners when enabled and
 * removes it when disabled; an update first repairs the indices, then reads the theme from
 * Game_Controller. Without a theme the text is still set, while font and background stay as they
 * were.
 */
#include "menus/screens/localized_text.h"

#include <string>

#include "core/game_controller.h"
#include "core/template_settings.h"
#include "menus/screens/ui_theme.h"
#include "platform/log/log.h"
#include "platform/scene/enum_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"
#include "platform/ui/widgets.h"

namespace engine {
// Entry i names the member with value i, so the order must follow the enum exactly: a misplaced
// name gives its member another member's text. Too many names fail to compile, but a missing one
// only leaves the last entry empty, and its key would be a bare "key_".
template <> struct FieldCodec<Text_Name> : NamedEnumCodec<Text_Name, static_cast<std::size_t>(Text_Name::Count)> {
  static constexpr std::array<std::string_view, static_cast<std::size_t>(Text_Name::Count)> kNames{
      "congratsh", "congratsd", "failh",       "faild",         "gcompleted",  "gfailed",  "gpaused",
      "missions",  "levels",    "inapp",       "store",         "setting",     "music",    "sound",
      "sensitivity", "exith",   "exitd",       "hotgames",      "daily",       "day",      "pleaseWait",
      "skip",      "clearDes",  "failedDes",   "tips",          "language",    "chooseMission", "chooseLevel",
      "reward",    "medkits",   "armour",      "noPurchases",   "moreGames",
      "controls", "joysticks", "fixedStick", "stickSize", "deadZone", "touchLook", "stickLook", "invertLook",
      "aimHelp", "autoFire", "aimAssist", "volumes", "musicVolume", "effectsVolume", "voiceVolume", "reducedMotion",
      "accessibility", "colourBlind", "damageArcs", "hitMarkers", "subtitles", "leftHanded", "bindings", "bindMove",
      "bindLook", "bindFire", "bindGrenade", "bindReload", "bindPause", "bindBack",
      "loading", "tutorialNext", "tutorialFire", "stickHint", "stages", "stageTip", "chooseStage", "stage1",
      "stage2", "stage3", "stage4", "stage5", "stage6", "stage7", "miniMap", "on", "off", "stageStore", "owned",
      "bought", "medicalPacks", "pointsToSpend", "points", "pointsHow", "notEnoughPoints", "moreBattlesWeapon",
      "moreBattlesPack", "credits", "creditsBody", "quitGame", "packSmall", "packField", "packSurgeon", "score",
      "newHighScore", "scoreMilestone", "levelMilestone", "mission1", "mission2", "mission3", "mission4", "mission5",
      "freeCoins", "weaponM4", "weaponShotgun", "weaponSniper", "weaponPistol", "packHandful", "packPouch",
      "packBag", "packChest", "packCrate", "packVault", "tagline"};
};
// Indexed by value like the table above. Names such as "store" and "daily" stand in both tables,
// so a label and a button with that member share one localized text.
template <>
struct FieldCodec<Buttons_Name> : NamedEnumCodec<Buttons_Name, static_cast<std::size_t>(Buttons_Name::Count)> {
  static constexpr std::array<std::string_view, static_cast<std::size_t>(Buttons_Name::Count)> kNames{
      "none",     "play",      "more",      "rate",        "free",      "setting",  "medikit",
      "weapons",  "back",      "yes",       "no",          "video",     "home",     "resume",
      "restart",  "store",     "testBrix",  "next",        "exit",      "missions", "fight",
      "ok",       "cancel",    "watch",     "close",       "signIn",    "achievements", "leaderboard",
      "postScore", "removeAds", "daily",    "openLevel",   "armour",    "buyCoins",  "stages",
      "controls", "hudLayout",
      "reload", "skip", "mainMenu", "credits", "getPoints", "developer",
      "hudMirror", "hudReset", "hudSmaller", "hudBigger", "hudFainter", "hudBolder", "hudDone", "nextStep"};
};
}  // namespace engine

ENGINE_REFLECT(Text_Handler) {
  r.field("txt_Name", &Text_Handler::txt_Name);
  r.field("ref_font_ID", &Text_Handler::ref_font_ID);
  r.op("Update_language_Theme_Meta", &Text_Handler::Update_language_Theme_Meta);
}

ENGINE_REFLECT(Buttons_Handler) {
  r.field("btn_Name", &Buttons_Handler::btn_Name);
  r.field("ref_font_ID", &Buttons_Handler::ref_font_ID);
  r.field("ref_bg_ID", &Buttons_Handler::ref_bg_ID);
  r.op("Update_language_Theme_Meta", &Buttons_Handler::Update_language_Theme_Meta);
}

namespace {
const Template_Settings* theme() { return Game_Controller::Instance().ref_templateSettings.get(); }

// An index outside 0 to count - 1 becomes 0, not the nearest end: with 3 fonts, 2 stays 2, but 3
// and -1 both give 0. A count of 0 also gives 0, so the result does not prove that an entry
// exists.
int boundedIndex(int index, int count) { return index < 0 || index > count - 1 ? 0 : index; }

// A null label is skipped here, so callers can pass the result of a component lookup unchecked. An
// empty font from the theme keeps the label's present one.
void showText(engine::ui::Text* label, const std::string& key, int fontId) {
  if (!label) return;
  label->text = engine::Localization::text(key);
  if (const Template_Settings* t = theme())
    if (engine::FontAsset font = t->get_Font(fontId); !font.empty()) label->font = font;
}
}  // namespace

// Text_Name::daily gives "key_daily". Count is not a valid argument, since it indexes one past the
// table's end.
std::string Text_Handler::keyOf(Text_Name name) {
  return "key_" + std::string(engine::FieldCodec<Text_Name>::kNames[static_cast<std::size_t>(name)]);
}

std::string Buttons_Handler::keyOf(Buttons_Name name) {
  return "key_" + std::string(engine::FieldCodec<Buttons_Name>::kNames[static_cast<std::size_t>(name)]);
}

void Text_Handler::OnEnable() {
  // Added before the call below, so this label is already registered when that runs.
  UI_Theme::ref_Language_UI_Theme.add(this, &Text_Handler::Update_language_Theme_Meta);
  UI_Theme::ref_updateAllText();
}

// Must name the same object and method that OnEnable added, so that the two calls pair up.
void Text_Handler::OnDisable() { UI_Theme::ref_Language_UI_Theme.remove(this, &Text_Handler::Update_language_Theme_Meta); }

void Text_Handler::Start() { Update_language_Theme_Meta(); }

// The repaired index is written back to the field, so an out-of-range value from the scene is
// replaced, not just ignored for one update.
void Text_Handler::check_Exception() { ref_font_ID = boundedIndex(ref_font_ID, UI_Theme::fontCount()); }

void Text_Handler::Update_language_Theme_Meta() {
  check_Exception();
  showText(gameObject().getComponent<engine::ui::Text>(), keyOf(txt_Name), ref_font_ID);
}

void Buttons_Handler::OnEnable() {
  UI_Theme::ref_Language_UI_Theme.add(this, &Buttons_Handler::Update_language_Theme_Meta);
  // Buttons_Handler has no Start, so this call is what gives the button its first caption; it
  // updates this button alone.
  Update_language_Theme_Meta();
  engine::log::debug("here you go ", gameObject().name());
}

void Buttons_Handler::OnDisable() {
  UI_Theme::ref_Language_UI_Theme.remove(this, &Buttons_Handler::Update_language_Theme_Meta);
}

void Buttons_Handler::check_Exception() {
  ref_font_ID = boundedIndex(ref_font_ID, UI_Theme::fontCount());
  ref_bg_ID = boundedIndex(ref_bg_ID, UI_Theme::backgroundCount());
}

void Buttons_Handler::Update_language_Theme_Meta() {
  check_Exception();
  const auto& children = gameObject().children();
  // Only the first child is searched for the caption, so child order matters: with an icon in
  // front of the text, the caption is not found and stays as it is.
  engine::ui::Text* caption = children.empty() ? nullptr : children.front()->getComponent<engine::ui::Text>();
  showText(caption, keyOf(btn_Name), ref_font_ID);
  // The background goes on the button's own image, not the child's, and an empty sprite leaves the
  // present picture in place.
  if (const Template_Settings* t = theme())
    if (engine::SpriteAsset bg = t->get_BG(ref_bg_ID); !bg.empty())
      if (auto* image = gameObject().getComponent<engine::ui::Image>()) image->sprite = bg;
}
