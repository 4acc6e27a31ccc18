// Words the menus write into their dialogs themselves: in English exactly
// as the game has always said them, in the other languages translated, and
// written again at once when the language changes while they show.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/screens/language_handler.h"
#include "menus/screens/ui_theme.h"
#include "menus/screens/weapons_screen.h"
#include "platform/device/device.h"
#include "platform/scene/game_object.h"
#include "platform/text/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

// The path prefixes end in a slash because the cases append the rest of the object's path
// directly.
const std::string kMissions = "Canvas/Screens/MissionSelection/";
const std::string kStore = "Canvas/Screens/Store/";
const std::string kDaily = "Canvas/DailyReward/DailyRewardPanel/";

// These are option positions in the language dropdown, passed to setValue as they are, so they
// must follow the dropdown's order; position 1 is not used here.
enum Language { English = 0, Dutch = 2, Japanese = 3 };

// One label, given by its full scene path, with the exact text expected in each language.
struct Words {
  std::string label;
  const char* english;
  const char* dutch;
  const char* japanese;
};

// Declared ahead because Case refers to the fixture while the fixture takes Case as its parameter
// type.
class WrittenWordsTest;
struct Case {
  const char* name;
  std::function<void(WrittenWordsTest&)> act;  // opens the dialog that writes the words
  std::vector<Words> words;
};

// GoogleTest finds this overload by its name and argument type and prints the case's name in
// failure messages instead of the object's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WrittenWordsTest : public GameTest, public testing::WithParamInterface<Case> {
 protected:
  // The dialogue flag and the clock override are global state, so both are set here and put back
  // in the destructor. The fixed date and time keep the daily reward cases independent of the day
  // the tests run.
  WrittenWordsTest() {
    Constants::isDialougeScreen = false;
    engine::Device::setClockOverride(engine::DateTime{2026, 12, 24, 18, 30, 0});
  }
  ~WrittenWordsTest() override {
    Constants::isDialougeScreen = false;
    engine::Device::setClockOverride(std::nullopt);
  }

 public:
  // Presses a button the way a player could: the object must exist and be active together with its
  // parents, and the click must be accepted. The run afterwards gives the screen time to react
  // before the next press. A failed ASSERT leaves only this function, so the calling case carries
  // on with its next step.
  void press(const std::string& path) {
    GameObject* o = GameObject::find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    EXPECT_TRUE(o->getComponent<engine::ui::Button>()->click()) << path << " takes no press";
    run(0.3);
  }
  // The countdown line is rewritten each frame, the dialogs at the change itself.
  void choose(Language language) {
    // Goes through the dropdown instead of setting the language directly, so the handler's own
    // reaction to the change is tested too.
    Game_Controller::Instance().ref_Language_Handler->dropdown->setValue(language);
    frame();
  }
  // The member pointer picks the column to compare, so one loop serves all three languages.
  void expectWords(const char* Words::*in) {
    for (const Words& w : GetParam().words) {
      GameObject* o = GameObject::find(w.label);
      ASSERT_TRUE(o) << w.label;
      EXPECT_EQ(o->getComponent<engine::ui::Text>()->text, w.*in) << w.label;
    }
  }
};

// First written in Dutch, then rewritten in English and in Japanese while
// the dialog stays open.
TEST_P(WrittenWordsTest, ShowInTheChosenLanguageAndFollowAChangeWhileOpen) {
  // loadSceneNow returns an error if there is one; nullopt means the scene loaded.
  ASSERT_EQ(world.loadSceneNow("Main_MenuS"), std::nullopt);
  frame();
  choose(Dutch);
  GetParam().act(*this);
  expectWords(&Words::dutch);
  // The act is not repeated from here on, so the texts can only change through the language change
  // itself.
  choose(English);
  expectWords(&Words::english);
  choose(Japanese);
  expectWords(&Words::japanese);
}

// Each case's name becomes part of its test's name, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, WrittenWordsTest,
    testing::Values(
        Case{"MissionTooDear",
             [](WrittenWordsTest& t) {
               // 999 is below the price of Mission5, so the press opens the popup with the refusal
               // instead of unlocking.
               keys::write(keys::Gold, 999);
               t.press("Canvas/Screens/MainMenu/Missions");
               t.press(kMissions + "Mission5");
             },
             {{kMissions + "Popup/Panel/Heading", "Not enough Coins", "Niet genoeg munten", "コインが足りません"},
              {kMissions + "Popup/Panel/Message", "Go to sotre and purchase some Coins.",
               "Ga naar de winkel en koop munten.", "ショップでコインを購入しよう。"}}},
        Case{"MissionBought",
             [](WrittenWordsTest& t) {
               // 1000 is enough for Mission4, so the same popup opens with the success texts.
               keys::write(keys::Gold, 1000);
               t.press("Canvas/Screens/MainMenu/Missions");
               t.press(kMissions + "Mission4");
             },
             {{kMissions + "Popup/Panel/Heading", "Congratulation", "Gefeliciteerd", "おめでとう"},
              {kMissions + "Popup/Panel/Message", "You have successfully unlocked the next Mission.",
               "Je hebt de volgende missie vrijgespeeld.", "次のミッションを解放しました。"}}},
        Case{"StoreTooDear",
             [](WrittenWordsTest& t) {
               // One short of the price: 59 is refused here, while the next case buys the same
               // item with 60.
               keys::write(keys::Gold, 59);
               t.press("Canvas/TopBar/Store");
               t.press(kStore + "MedicalKits/Item0");
             },
             {{kStore + "ResultDialog/Panel/Heading", "Not Enough Cash", "Niet genoeg geld", "キャッシュが足りません"},
              {kStore + "ResultDialog/Panel/Description", "Watch Video To Earn Cash Or Go To Store To Purchase Cash",
               "Bekijk een video voor geld of koop geld in de winkel",
               "動画かショップでキャッシュを入手しよう"}}},
        Case{"StoreBought",
             [](WrittenWordsTest& t) {
               // Exactly the price, which is enough.
               keys::write(keys::Gold, 60);
               t.press("Canvas/TopBar/Store");
               t.press(kStore + "MedicalKits/Item0");
             },
             {{kStore + "ResultDialog/Panel/Heading", "Congrats", "Gefeliciteerd", "おめでとう"},
              {kStore + "ResultDialog/Panel/Description", "You Bought Successfully!", "Aankoop gelukt!", "購入しました！"}}},
        Case{"DailyRewardDue",
             [](WrittenWordsTest& t) { t.press("Canvas/Screens/MainMenu/Daily_Reward"); },
             {{kDaily + "Panel/Remaining", "You Can Claim Reward", "Je beloning staat klaar", "報酬を受け取れます"}}},
        Case{"DailyRewardClaimed",
             [](WrittenWordsTest& t) {
               // The first press opens the panel and the second claims day 0. The result line
               // contains the amount, 50, so every translation has to carry the number as well.
               t.press("Canvas/Screens/MainMenu/Daily_Reward");
               t.press(kDaily + "Panel/Day0");
             },
             {{kDaily + "Result/Panel/Description", "You have awarded with 50 coins.Please Come Back Soon. Thanks!",
               "Je hebt 50 munten gekregen. Kom snel terug. Bedankt!",
               "50コインを獲得しました。また来てね。ありがとう！"}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The weapons panel's dialog (it sells nothing: its cash always falls short).
TEST_F(GameTest, TheWeaponsPanelsDialogFollowsTheLanguage) {
  // The panel is wired by hand without a scene, so each reference it writes to must be set before
  // the click.
  GameObject& dialog = make("Dialog");
  auto& heading = make("Heading", &dialog).addComponent<engine::ui::Text>();
  auto& description = make("Description", &dialog).addComponent<engine::ui::Text>();
  auto& panel = make("Weapons").addComponent<Weapons_Screen>();
  // ButtonClicked(0) below refers to this entry, so the list must hold at least one weapon.
  panel.ref_Weapons_Meta.push_back({"Carbine", 7, 300, {}});
  panel.IsPurchaseSuccesDialouge = engine::Ref<GameObject>(&dialog);
  panel.DialougeHeadingText = engine::Ref<engine::ui::Text>(&heading);
  panel.DialougeDescriptionText = engine::Ref<engine::ui::Text>(&description);
  engine::Localization::setLanguage("ja");
  panel.ButtonClicked(0);
  run(0.2);
  EXPECT_EQ(heading.text, "キャッシュが足りません");
  EXPECT_EQ(description.text, "購入するにはキャッシュが足りません！");
  engine::Localization::setLanguage("nl");
  // No language menu exists in this test to announce the change, so the update is raised by hand;
  // the open dialog then rewrites both texts without another click.
  UI_Theme::ref_updateAllText();
  EXPECT_EQ(heading.text, "Niet genoeg geld");
  EXPECT_EQ(description.text, "Je hebt niet genoeg geld om dit te kopen!");
}

}  // namespace
