// The controls screen: its option widgets on their stored keys, the way in
// from the settings of both menu flows and back, and its words in every
// language.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/keys.h"
#include "menus/screens/controls_screen.h"
#include "menus/screens/localized_text.h"
#include "menus/screens/option_widgets.h"
#include "platform/device/device.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"
#include "platform/text/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

// Builds single option widgets without a scene. Each helper sets up an inactive object and then
// activates it, so that the widget has its key and limits when it first wakes.
class OptionWidgetsTest : public GameTest {
 protected:
  // Made inactive and shown once set up, as a scene opens it.
  Option_Toggle& toggle(const std::string& key) {
    GameObject& o = hidden("Toggle " + key);
    image = &o.addComponent<engine::ui::Image>();
    auto& t = o.addComponent<Option_Toggle>();
    t.key = key;
    t.OnSprite = engine::SpriteAsset{"on.png"};
    t.OffSprite = engine::SpriteAsset{"off.png"};
    o.setActive(true);
    return t;
  }
  engine::ui::Slider& slider(const std::string& key, float low, float high) {
    GameObject& o = hidden("Slider " + key);
    auto& s = o.addComponent<engine::ui::Slider>();
    // The limits are set before the object is activated, because the slider holds its value within
    // them and a stored number shown earlier could be cut to the wrong range.
    s.minValue = low;
    s.maxValue = high;
    o.addComponent<Option_Slider>().key = key;
    o.setActive(true);
    return s;
  }
  GameObject& hidden(const std::string& name) {
    GameObject& o = make(name);
    o.setActive(false);
    return o;
  }
  // The image of the toggle made last, and null until toggle() has been called.
  engine::ui::Image* image = nullptr;
};

TEST_F(OptionWidgetsTest, AToggleShowsItsStoredFlagAndEachClickFlipsAndStoresIt) {
  // Stored before the toggle is made, so the first sprite can only come from the stored flag.
  engine::Prefs::setInt("InvertLook", 1);
  Option_Toggle& t = toggle("InvertLook");
  EXPECT_EQ(image->sprite.path, "on.png") << "the stored flag shows when it opens";
  t.Toggle();
  EXPECT_EQ(engine::Prefs::getInt("InvertLook", -1), 0);
  EXPECT_EQ(image->sprite.path, "off.png");
  t.Toggle();
  EXPECT_EQ(engine::Prefs::getInt("InvertLook", -1), 1);
  EXPECT_EQ(image->sprite.path, "on.png");
}

TEST_F(OptionWidgetsTest, ASliderShowsItsStoredNumberAndStoresEachMoveWithinItsRange) {
  engine::Prefs::setFloat("JoystickDeadZone", 0.3f);
  engine::ui::Slider& s = slider("JoystickDeadZone", 0, 0.5f);
  EXPECT_FLOAT_EQ(s.value(), 0.3f);
  // slider() hooks nothing to the slider's moves, so the tests call Store themselves. In the menu
  // scenes moving the slider is enough.
  s.gameObject().getComponent<Option_Slider>()->Store();
  EXPECT_FALSE(engine::Prefs::hasKey("SoundVolume")) << "only its own key";
  s.setValue(0.9f);  // beyond the range: the slider holds it at 0.5
  s.gameObject().getComponent<Option_Slider>()->Store();
  EXPECT_FLOAT_EQ(engine::Prefs::getFloat("JoystickDeadZone", -1), 0.5f);
}

// A misspelt key, or a key of the other type, would write a stray value
// that nothing reads: it is refused with the widget's object named.
TEST_F(OptionWidgetsTest, ANameThatIsNoStoredKeyOfItsTypeStoresNothingAndSaysWhich) {
  struct Case {
    const char* key;
    bool toggle;
  } cases[] = {{"InvertLok", true}, {"JoystickSize", true}, {"AutoFire", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.toggle) toggle(c.key).Toggle();
    else slider(c.key, 0, 1).gameObject().getComponent<Option_Slider>()->Store();
    EXPECT_FALSE(engine::Prefs::hasKey(c.key));
    // The quotes are part of the search, so the empty key looks for names "" and is not matched by
    // a message about another key.
    EXPECT_NE(engine::log::captured().find(std::string("names \"") + c.key + "\""), std::string::npos);
  }
  EXPECT_FALSE(engine::Prefs::hasKey("JoystickSize"));
  EXPECT_FALSE(engine::Prefs::hasKey("AutoFire"));
}

TEST_F(OptionWidgetsTest, TheVolumeSlidersAreHeardAtOnce) {
  GameObject& o = make("ControlsScreen");
  auto& screen = o.addComponent<Controls_Screen>();
  frame();
  engine::Prefs::setFloat("MusicVolume", 0.25f);
  engine::Prefs::setFloat("VoiceVolume", 0.5f);
  screen.Apply_Volumes();
  EXPECT_FLOAT_EQ(engine::Audio::channelVolume(engine::AudioChannel::Music), 0.25f);
  // EffectsVolume is never stored here, so its channel stays at the default of full volume.
  EXPECT_FLOAT_EQ(engine::Audio::channelVolume(engine::AudioChannel::Effects), 1);
  EXPECT_FLOAT_EQ(engine::Audio::channelVolume(engine::AudioChannel::Voice), 0.5f);
  // The channel volumes belong to engine::Audio and not to this test's objects, so they are put
  // back to full for the tests that follow.
  engine::Prefs::setFloat("MusicVolume", 1);
  engine::Prefs::setFloat("VoiceVolume", 1);
  screen.Apply_Volumes();
}

// --- the screen in both menu flows ----------------------------------------------

struct Flow {
  // The scene to load, and with the fields below the path of clicks that leads from it to the
  // controls screen.
  const char* scene;
  const char* openSettings;  // clicked first, to show the settings
  const char* controlsButton;
  double settle;  // seconds for the settings to come up
};

// Runs every test once for each menu flow; the paths and the waiting time come from the parameter,
// while the controls screen itself has the same path in both.
class ControlsScreenFlowTest : public GameTest, public testing::WithParamInterface<Flow> {
 protected:
  // A path that finds nothing counts as not shown, and so does an active object under an inactive
  // parent.
  static bool shown(const std::string& path) {
    GameObject* o = GameObject::find(path);
    return o && o->activeInHierarchy();
  }
  // Presses a button the player could really reach, then waits for the menu to settle. The ASSERTs
  // leave only this function, so a caller that depends on the click has to check for the failure
  // itself.
  void click(const std::string& path) {
    GameObject* o = GameObject::find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
    ASSERT_TRUE(o->getComponent<engine::ui::Button>()->click()) << path;
    run(GetParam().settle);
  }
  // Tests wrap this call in ASSERT_NO_FATAL_FAILURE, because a failed step in here would not end
  // the test by itself.
  void openControls() {
    // loadSceneNow returns an error if there is one, so nullopt means the scene was loaded.
    ASSERT_EQ(world.loadSceneNow(GetParam().scene), std::nullopt);
    run(0.5);
    // The settings must be open first, as click refuses a controls button that is not shown yet.
    click(GetParam().openSettings);
    click(GetParam().controlsButton);
  }
};

TEST_P(ControlsScreenFlowTest, TheSettingsControlsButtonOpensTheScreenOverThemAndBackReturnsToThem) {
  ASSERT_NO_FATAL_FAILURE(openControls());
  ASSERT_TRUE(shown("Canvas/ControlsScreen"));
  EXPECT_TRUE(shown(GetParam().controlsButton)) << "the settings stay open under it";
  click("Canvas/ControlsScreen/Back");
  EXPECT_FALSE(shown("Canvas/ControlsScreen"));
  EXPECT_TRUE(shown(GetParam().controlsButton));
}

TEST_P(ControlsScreenFlowTest, TheBackKeyReturnsToTheSettingsAndOpensNothingUnderTheScreen) {
  ASSERT_NO_FATAL_FAILURE(openControls());
  // Held for one frame only and released before the wait, so that a single press is tested and
  // later frames do not see the key still down.
  engine::Device::setBackPressed(true);
  frame();
  engine::Device::setBackPressed(false);
  run(GetParam().settle);
  EXPECT_FALSE(shown("Canvas/ControlsScreen"));
  EXPECT_TRUE(shown(GetParam().controlsButton)) << "the settings are where they were";
  EXPECT_FALSE(shown("Canvas/QuitPanel")) << "no quit dialog behind the player's back";
}

TEST_P(ControlsScreenFlowTest, ItsRowsChangeTheStoredOptionsAndShowThemNextTime) {
  ASSERT_NO_FATAL_FAILURE(openControls());
  click("Canvas/ControlsScreen/AutoFireToggle");
  EXPECT_EQ(keys::read(keys::AutoFire), 1);
  // This pointer is used again after the screen has been closed and reopened, which relies on Back
  // hiding the screen and not destroying it.
  auto* deadZone = GameObject::find("Canvas/ControlsScreen/JoystickDeadZone")->getComponent<engine::ui::Slider>();
  // Store is not called here: the scene's own wiring has to save the move.
  deadZone->setValue(0.25f);
  EXPECT_FLOAT_EQ(keys::read(keys::JoystickDeadZone), 0.25f);
  auto* music = GameObject::find("Canvas/ControlsScreen/MusicVolume")->getComponent<engine::ui::Slider>();
  music->setValue(0.4f);
  EXPECT_FLOAT_EQ(engine::Audio::channelVolume(engine::AudioChannel::Music), 0.4f) << "heard at once";
  // Back to full, as the channel volume outlasts this test.
  music->setValue(1);

  click("Canvas/ControlsScreen/Back");
  click(GetParam().controlsButton);
  // The reopened screen must still show the values stored above.
  EXPECT_FLOAT_EQ(deadZone->value(), 0.25f);
  EXPECT_EQ(GameObject::find("Canvas/ControlsScreen/AutoFireToggle")->getComponent<engine::ui::Image>()->sprite.path,
            "sprites/menu/switch_on.png");
}

TEST_P(ControlsScreenFlowTest, HudLayoutShowsTheEditorsPlaceOverTheScreen) {
  ASSERT_NO_FATAL_FAILURE(openControls());
  EXPECT_FALSE(shown("Canvas/ControlsScreen/HudLayoutEditor"));
  click("Canvas/ControlsScreen/HudLayout");
  EXPECT_TRUE(shown("Canvas/ControlsScreen/HudLayoutEditor"));
}

TEST_P(ControlsScreenFlowTest, EveryWordIsInTheStoredLanguage) {
  // Written before the scene is loaded, so the texts find the language already stored when they
  // first appear.
  keys::write(keys::Language, 3);
  ASSERT_NO_FATAL_FAILURE(openControls());
  EXPECT_EQ(GameObject::find("Canvas/ControlsScreen/Title")->getComponent<engine::ui::Text>()->text, "操作設定");
  EXPECT_EQ(GameObject::find("Canvas/ControlsScreen/HudLayout/Label")->getComponent<engine::ui::Text>()->text,
            "HUDレイアウト");
  EXPECT_EQ(GameObject::find("Canvas/ControlsScreen/bindFire")->getComponent<engine::ui::Text>()->text,
            "射撃：スペース · RT");
  // The chosen language is held by engine::Localization, outside the test's world, so English is
  // set again for later tests.
  engine::Localization::setLanguage("en");
}

// The last argument names the runs: the scene Menu becomes Stage and the other one Screens. Menu
// waits 1.2 seconds after each click, against 0.3 for Main_MenuS.
INSTANTIATE_TEST_SUITE_P(BothMenuFlows, ControlsScreenFlowTest,
                         testing::Values(Flow{"Main_MenuS", "Canvas/Screens/MainMenu/Setting",
                                              "Canvas/SettingDialog/Panel/Controls", 0.3},
                                         Flow{"Menu", "Canvas/Panels/Main/Menu/PlayButton/Settings",
                                              "Canvas/Panels/Main/SettingsPanel/Controls", 1.2}),
                         [](const auto& info) { return std::string(info.param.scene) == "Menu" ? "Stage" : "Screens"; });

// Every label and button name the screens may show has its text in each
// shipped table, so no language falls back to English or to a key.
TEST(ShippedTexts, EveryTextAndButtonNameHasItsTextInEveryLanguage) {
  for (std::string_view language : engine::Localization::languages()) {
    SCOPED_TRACE(language);
    std::ifstream in(std::string(GRIMFIELD_ASSETS_DIR) + "/text/" + std::string(language) + ".json");
    // A table that cannot be opened or is not valid JSON makes parse throw, which fails the test.
    const nlohmann::json table = nlohmann::json::parse(in);
    // The ASSERT leaves only this lambda, so one missing key does not stop the check of the
    // others. It also guards the lookup below, since a const table must not be indexed with a key
    // it lacks.
    auto expectText = [&](const std::string& key) {
      ASSERT_TRUE(table.contains(key)) << key;
      EXPECT_FALSE(table[key].get<std::string>().empty()) << key;
    };
    // Walks the enum by number, so Count has to stay last and the values have to run from 0
    // without gaps. A name added before Count is checked with no change here.
    for (int n = 0; n < static_cast<int>(Text_Name::Count); ++n) expectText(Text_Handler::keyOf(static_cast<Text_Name>(n)));
    for (int n = 0; n < static_cast<int>(Buttons_Name::Count); ++n)
      expectText(Buttons_Handler::keyOf(static_cast<Buttons_Name>(n)));
  }
}

}  // namespace
