// The language choice: the index-to-code table, the stored index, and the
// labels and buttons of the menu that follow it at once.

#include <gtest/gtest.h>

#include "core/game_controller.h"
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

class LanguageTest : public GameTest {
 protected:
  ~LanguageTest() override { engine::Localization::setLanguage("en"); }
  void open() {
    ASSERT_EQ(world.loadSceneNow("Main_MenuS"), std::nullopt);
    frame();
  }
  static std::string caption(const char* button) {
    return engine::GameObject::find(button)->children().front()->getComponent<engine::ui::Text>()->text;
  }
  static engine::ui::Dropdown& dropdown() {
    return *Game_Controller::Instance().ref_Language_Handler->dropdown;
  }
};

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
  dropdown().setValue(1);
  EXPECT_EQ(engine::Localization::currentLanguage(), "zh-CN");
  EXPECT_EQ(keys::read(keys::Language), 1);
  EXPECT_EQ(caption("Canvas/Screens/MainMenu/Play"), "开始游戏");
  EXPECT_EQ(caption("Canvas/TopBar/Store"), "商店");
  EXPECT_EQ(engine::GameObject::find("Canvas/Screens/MainMenu")->activeSelf(), true);

  engine::Localization::setLanguage("en");
  ASSERT_EQ(world.loadSceneNow("Main_MenuS"), std::nullopt);
  frame();
  EXPECT_EQ(engine::Localization::currentLanguage(), "zh-CN") << "the stored choice applies as the menu opens";
  EXPECT_EQ(dropdown().value(), 1);
  EXPECT_EQ(caption("Canvas/Screens/MainMenu/Missions"), "任务");
}

TEST_F(LanguageTest, AStoredIndexOutsideTheTableGivesEnglishAndStaysStored) {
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
  aHandler.ref_font_ID = 9;
  frame();
  EXPECT_EQ(aText.text, engine::Localization::text("key_tips"));
  EXPECT_EQ(aHandler.ref_font_ID, 0);

  const std::string english = aText.text;
  engine::Localization::setLanguage("nl");  // without the refresh event
  EXPECT_EQ(aText.text, english) << "nothing refreshes by itself";
  engine::GameObject& b = make("B");
  b.setActive(false);
  b.addComponent<engine::ui::Text>();
  b.addComponent<Text_Handler>().txt_Name = Text_Name::gpaused;
  b.setActive(true);
  EXPECT_EQ(aText.text, "Tip: gebruik een medkit als je gezondheid laag is.") << "the first label re-read";
  EXPECT_EQ(b.getComponent<engine::ui::Text>()->text, "Gepauzeerd");
}

}  // namespace
