// The language choice: the index-to-code table, the stored index, and the
// labels and buttons of the menu that follow it at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_controller.h"
#include "core/game_services_config.h"
#include "core/keys.h"
#include "core/language_codes.h"
#include "menus/screens/language_handler.h"
#include "menus/screens/localized_text.h"
#include "menus/screens/ui_theme.h"
#include "platform/scene/game_object.h"
#include "platform/text/localization.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

// Opens the real menu and changes the language through its dropdown. The dropdown is reached
// through Game_Controller, so open() has to come before dropdown().
class LanguageTest : public GameTest {
 protected:
  void open() {
    ASSERT_EQ(world.loadSceneNow("Main_MenuS"), std::nullopt);
    frame();
  }
  // Reads the text of the button's first child, so a button needs its label as that child.
  static std::string caption(const char* button) {
    return engine::GameObject::find(button)->children().front()->getComponent<engine::ui::Text>()->text;
  }
  static engine::ui::Dropdown& dropdown() {
    return *Game_Controller::Instance().ref_Language_Handler->dropdown;
  }
};

// Every key a label or button can name, and those the screens read themselves.
std::vector<std::string> keysTheGameShows() {
  std::vector<std::string> keys;
  // Both loops rely on the names running from 0 without gaps and on Count being last. A name added
  // before Count is then covered without a change here.
  for (int i = 0; i < static_cast<int>(Text_Name::Count); ++i) keys.push_back(Text_Handler::keyOf(Text_Name(i)));
  for (int i = 0; i < static_cast<int>(Buttons_Name::Count); ++i) keys.push_back(Buttons_Handler::keyOf(Buttons_Name(i)));
  // Keys used directly in code have no enum to walk through, so a new one has to be added to this
  // list by hand to be checked.
  for (const char* direct : {"key_opensLevel", "key_opensMission", "key_freeCoinsOffer", "key_freeCoinsEarned",
                             "key_freeCoinsSkipped", "key_freeCoinsNone", "key_enemisCount", "key_remainingT", "key_sorry",
                             "key_earned", "key_locked", "key_notSignedIn", "key_bestScores", "key_noScores", "key_story0",
                             "key_story1", "key_story2", "key_story3", "key_story4", "key_canClaim", "key_awardedCoins",
                             "key_notEnoughCoins", "key_buyCoinsFirst", "key_congratulation", "key_missionUnlocked",
                             "key_notEnoughCash", "key_earnCash", "key_cashTooLow", "key_congrats", "key_boughtIt",
                             "key_healing"})
    keys.emplace_back(direct);
  // An achievement's title and description in the configuration are themselves text keys, not
  // words for the player.
  for (const auto& achievement : game_config::gameServices().provider.achievements) {
    keys.push_back(achievement.title);
    keys.push_back(achievement.description);
  }
  return keys;
}

nlohmann::json shippedTable(const std::string& code) {
  // A missing or malformed file makes the parse throw, which fails the test instead of yielding an
  // empty table.
  std::ifstream in(std::filesystem::path(GRIMFIELD_ASSETS_DIR) / "text" / (code + ".json"));
  return nlohmann::json::parse(in);
}

TEST(ShippedTexts, EveryKeyTheGameShowsHasWordsInAllFourLanguagesAndNoTableLacksAnEnglishKey) {
  const nlohmann::json english = shippedTable("en");
  for (const char* code : kLanguageCodes) {
    SCOPED_TRACE(code);
    const nlohmann::json table = shippedTable(code);
    for (const std::string& key : keysTheGameShows()) {
      // This has to be an ASSERT: the table is const, and indexing a const json object with an
      // absent key is undefined, so the next line may run only once the key is known to be there.
      ASSERT_TRUE(table.contains(key)) << key;
      EXPECT_FALSE(table[key].get<std::string>().empty()) << key;
    }
    // The check above covers the keys in the list. This one takes the English table as the
    // measure, so a key the list does not name must still exist in every language.
    for (const auto& [key, text] : english.items()) EXPECT_TRUE(table.contains(key)) << key;
    // A slot the English text has for a number is where the others put it too.
    for (const auto& [key, text] : english.items()) {
      if (text.get<std::string>().find("{0}") != std::string::npos) {
        EXPECT_NE(table[key].get<std::string>().find("{0}"), std::string::npos) << key;
      }
    }
  }
}

// The button's own caption, as the battle scene names its text.
std::string tutorialNextCaptionKey() {
  // Walks from the Canvas to its Tutorial1 panel and on to the child Next, then turns the btn_Name
  // of its Buttons_Handler into a key by putting "key_" in front. The caption is thus taken from
  // the scene itself and follows a change made there.
  std::ifstream in(std::filesystem::path(GRIMFIELD_ASSETS_DIR) / "scenes" / "GamePlay.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const auto& root : scene["objects"]) {
    if (root["name"] != "Canvas") continue;
    for (const auto& panel : root["children"]) {
      if (panel["name"] != "Tutorial1") continue;
      for (const auto& child : panel["children"])
        for (const auto& c : child["components"])
          if (child["name"] == "Next" && c["type"] == "Buttons_Handler") return "key_" + c["btn_Name"].get<std::string>();
    }
  }
  // Empty means that no such button was found, which the caller reports as a failure.
  return "";
}

TEST(ShippedTexts, TheTutorialsFirstPanelNamesItsButtonAsTheButtonReads) {
  const std::string buttonKey = tutorialNextCaptionKey();
  ASSERT_FALSE(buttonKey.empty()) << "the first panel's Next has no caption of its own";
  for (const char* code : kLanguageCodes) {
    SCOPED_TRACE(code);
    const nlohmann::json table = shippedTable(code);
    const std::string caption = table[buttonKey].get<std::string>();
    // The instruction quotes the button's caption, so a translation that changes one without the
    // other would send the player looking for a button that is not there.
    EXPECT_NE(table["key_tutorialNext"].get<std::string>().find(caption), std::string::npos) << caption;
  }
}

// Four indices have a code of their own. The first one past the end, a negative one and one far
// outside all give "en", so a bad stored index cannot read beyond the table.
TEST_F(LanguageTest, EachIndexHasItsCodeAndAnyOtherReadsAsEnglish) {
  struct Case {
    int index;
    const char* code;
  } cases[] = {{0, "en"}, {1, "zh-CN"}, {2, "nl"}, {3, "ja"}, {4, "en"}, {-1, "en"}, {7, "en"}};
  for (const Case& c : cases) EXPECT_STREQ(languageCode(c.index), c.code) << c.index;
}

TEST_F(LanguageTest, ChoosingALanguageRewritesTheMenuAtOnceAndIsKeptForTheNextStart) {
  open();
  EXPECT_EQ(caption("Canvas/Screens/MainMenu/Play"), "Play");
  // No frame runs between the choice and the checks, so the labels must be rewritten within this
  // call.
  dropdown().setValue(1);
  EXPECT_EQ(engine::Localization::currentLanguage(), "zh-CN");
  EXPECT_EQ(keys::read(keys::Language), 1);
  EXPECT_EQ(caption("Canvas/Screens/MainMenu/Play"), "开始游戏");
  EXPECT_EQ(caption("Canvas/TopBar/Store"), "商店");
  EXPECT_EQ(engine::GameObject::find("Canvas/Screens/MainMenu")->activeSelf(), true);

  // Puts the live language back to English and leaves the stored index at 1. Without this the
  // reload would prove nothing, as Chinese would still be set from before.
  engine::Localization::setLanguage("en");
  ASSERT_EQ(world.loadSceneNow("Main_MenuS"), std::nullopt);
  frame();
  EXPECT_EQ(engine::Localization::currentLanguage(), "zh-CN") << "the stored choice applies as the menu opens";
  EXPECT_EQ(dropdown().value(), 1);
  EXPECT_EQ(caption("Canvas/Screens/MainMenu/Missions"), "任务");
}

// Words the menus write themselves, and names of the scene, follow the
// choice too, also on screens not shown when it was made.
TEST_F(LanguageTest, TheMenusOwnWordsFollowTheChosenLanguage) {
  open();
  dropdown().setValue(3);
  struct Case {
    const char* label;
    const char* japanese;
  } cases[] = {
      {"Canvas/Screens/MissionSelection/Mission4Label", "ミッション4"},
      {"Canvas/Screens/Store/Weapons/Item2/Name", "狙撃銃"},
      {"Canvas/Screens/CoinPacks/Pack5/Name", "金庫"},
      {"Canvas/FreeCoinsDialog/Panel/Status", "短い動画を見て50コインをもらおう。"},
      {"Canvas/LoadingScreen/Title", "読み込み中..."},
  };
  for (const Case& c : cases) {
    // These labels belong to screens that are not open, so they are fetched with shownAlongThePath
    // and not with a plain find.
    engine::GameObject* label = shownAlongThePath(c.label);
    ASSERT_TRUE(label) << c.label;
    EXPECT_EQ(label->getComponent<engine::ui::Text>()->text, c.japanese) << c.label;
  }
}

TEST_F(LanguageTest, AStoredIndexOutsideTheTableGivesEnglishAndStaysStored) {
  // Stored before the menu opens, because the choice is applied as it does. The fallback affects
  // only the language in use: the 7 is neither corrected nor erased.
  keys::write(keys::Language, 7);
  open();
  EXPECT_EQ(engine::Localization::currentLanguage(), "en");
  EXPECT_EQ(keys::read(keys::Language), 7);
  EXPECT_EQ(caption("Canvas/Screens/MainMenu/Play"), "Play");
}

TEST_F(LanguageTest, AFontIndexBeyondTheThemeFallsBackToTheFirstAndEnablingALabelRereadsThemAll) {
  auto& theme = make("Theme").addComponent<UI_Theme>();
  theme.ref_Text_Font = {{"fonts/a.ttf"}, {"fonts/b.ttf"}, {"fonts/c.ttf"}};
  engine::GameObject& a = make("A");
  auto& aText = a.addComponent<engine::ui::Text>();
  auto& aHandler = a.addComponent<Text_Handler>();
  aHandler.txt_Name = Text_Name::tips;
  // The theme has three fonts, so 9 is out of range. The handler writes 0 back into its own field
  // as well as using the first font.
  aHandler.ref_font_ID = 9;
  frame();
  EXPECT_EQ(aText.text, engine::Localization::text("key_tips"));
  EXPECT_EQ(aHandler.ref_font_ID, 0);

  const std::string english = aText.text;
  // This changes only the table that texts are read from. Labels already written keep their words
  // until a handler reads them again.
  engine::Localization::setLanguage("nl");  // without the refresh event
  EXPECT_EQ(aText.text, english) << "nothing refreshes by itself";
  engine::GameObject& b = make("B");
  // Kept off while its name is set, so that switching it on is the one event that can refresh the
  // labels. No frame follows, so the first label must have been re-read within setActive itself.
  b.setActive(false);
  b.addComponent<engine::ui::Text>();
  b.addComponent<Text_Handler>().txt_Name = Text_Name::gpaused;
  b.setActive(true);
  EXPECT_EQ(aText.text, "Tip: gebruik een medkit als je gezondheid laag is.") << "the first label re-read";
  EXPECT_EQ(b.getComponent<engine::ui::Text>()->text, "Gepauzeerd");
}

}  // namespace
