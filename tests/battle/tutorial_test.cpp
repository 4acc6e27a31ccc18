/*
 * Drives the tutorial in steps of 0.02 s and checks what the screen shows just before and just
 * after each moment that matters. The fixture wires a Tutorial_Game to a fader, a skip button, two
 * panels, a text and a fade image, and uses the battle controller's joystick as the sign that the
 * battle began. Two routines matter: PlayText types a story line and then offers the skip button,
 * and show_tutorial2 leads through the second panel to the battle. Skipping or reaching the end
 * must silence both. The last tests cover the fader alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_controller.h"
#include "battle/screen_fader.h"
#include "battle/tutorial_game.h"
#include "core/game_controller.h"
#include "menus/screens/ui_theme.h"
#include "platform/text/localization.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

class TutorialTest : public GameTest {
 protected:
  TutorialTest() {
    auto& battle = make("GameController").addComponent<GameController>();
    joystick = &make("Joysticks");
    joystick->setActive(false);
    battle.ref_Joystic = engine::Ref<engine::GameObject>(joystick);
    camera = &make("Camera").addComponent<engine::Camera>();
    fader = &make("Fader").addComponent<ScreenFader>();
    skip = &make("SkipButton");
    skip->setActive(false);
    panels[0] = &make("Tutorial1");
    panels[1] = &make("Tutorial2");
    panels[1]->setActive(false);
    text = &make("StoryText").addComponent<engine::ui::Text>();
    fade = &make("FadeImage").addComponent<engine::ui::Image>();
    tutorial = &make("Tutorial").addComponent<Tutorial_Game>();
    tutorial->ref_screen = engine::Ref<ScreenFader>(fader);
    tutorial->rf_skip_btn = engine::Ref<engine::GameObject>(skip);
    tutorial->ref_tutorials = {engine::Ref<engine::GameObject>(panels[0]), engine::Ref<engine::GameObject>(panels[1])};
    tutorial->txt = engine::Ref<engine::ui::Text>(text);
    tutorial->fadeImg = engine::Ref<engine::ui::Image>(fade);
    frame(0.02);  // first active: a random line starts typing
    // The first frame picks a line at random, so that routine is stopped and its text cleared.
    // Without this a test's own line would compete with an unknown one.
    tutorial->stopRoutine("PlayText");
    text->text.clear();
  }

  // The battle started exactly when the joystick came on; switching it off
  // again shows whether a second start follows.
  bool battleStarted() {
    const bool started = joystick->activeSelf();
    joystick->setActive(false);
    return started;
  }

  // Once the battle has started, the rest of the line being typed shows
  // nothing, the skip button stays away, and a skip starts nothing more.
  void expectOverForGood() {
    run(10.0, 0.02);
    EXPECT_FALSE(skip->activeSelf()) << "the skip button stays away";
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(panels[1]->activeSelf());
    tutorial->skipTutorials();  // as if the button were pressed again
    EXPECT_FALSE(battleStarted()) << "the battle starts once";
    run(1.0, 0.02);
    EXPECT_FALSE(battleStarted());
  }

  Tutorial_Game* tutorial;
  ScreenFader* fader;
  engine::Camera* camera;
  engine::GameObject* skip;
  engine::GameObject* panels[2];
  engine::GameObject* joystick;
  engine::ui::Text* text;
  engine::ui::Image* fade;
};

TEST_F(TutorialTest, LineOneIsTypedInThreePointFourFourSecondsThenTheSkipButtonShows) {
  const std::string line = "Alert ! Zombies have surrounded the village";
  ASSERT_EQ(line.size(), 43u);
  tutorial->startRoutine("PlayText", tutorial->PlayText(1));
  // At 0.08 s a letter, the 42nd appears at 3.36 s and the 43rd at 3.44 s, so 3.42 s is the last
  // frame without the final letter.
  run(3.42, 0.02);
  EXPECT_EQ(text->text, line.substr(0, 42));
  run(0.02, 0.02);
  EXPECT_EQ(text->text, line);
  // This brings the time to 4.42 s. The skip button comes at 4.44 s, one second after the last
  // letter.
  run(0.98, 0.02);
  EXPECT_FALSE(skip->activeSelf());
  run(0.02, 0.02);
  EXPECT_TRUE(skip->activeSelf());
}

TEST_F(TutorialTest, TheStoryLinesInEnglishAreTheGamesOwnWordsAndTheOtherLanguagesHaveTheirs) {
  struct Case {
    const char* language;
    std::vector<std::string> lines;
  } cases[] = {
      {"en",
       {"This Village attacked by Zombies... \nKill all the Zombies ...", "Alert ! Zombies have surrounded the village",
        "Dangerous Look out Zombies ! \nKill them ...", "Wait !! see alot of zombies \nKill them All ...",
        "Unleash the beasts !!!"}},
      {"nl",
       {"Dit dorp wordt aangevallen door zombies... \nDood alle zombies ...", "Alarm! Zombies hebben het dorp omsingeld",
        "Gevaar, pas op voor zombies! \nDood ze ...", "Wacht!! Ik zie heel veel zombies \nDood ze allemaal ...",
        "Laat de beesten los!!!"}},
  };
  for (const Case& c : cases) {
    engine::Localization::setLanguage(c.language);
    // Setting the language does not by itself announce the change; this call makes listeners such
    // as the tutorial fetch their words again, here the whole story list.
    UI_Theme::ref_updateAllText();
    EXPECT_EQ(tutorial->story, c.lines) << c.language;
  }
}

// A letter of any script appears whole, one per 0.08 s, as English letters do.
TEST_F(TutorialTest, AJapaneseLineIsTypedACharacterAtATime) {
  engine::Localization::setLanguage("ja");
  UI_Theme::ref_updateAllText();
  tutorial->startRoutine("PlayText", tutorial->PlayText(1));
  // Four characters are due by 0.32 s. Each of them takes three bytes in UTF-8, so typing by byte
  // would show a broken piece of the line here. The whole line has 13 characters and is complete
  // after 1.04 s.
  run(0.34, 0.02);
  EXPECT_EQ(text->text, "警告！ゾ");
  run(1.0, 0.02);
  EXPECT_EQ(text->text, "警告！ゾンビが村を包囲した");
}

// A change of language while the line shows: the part typed so far in the
// new words, the rest typed on; nothing comes back once the text is cleared.
TEST_F(TutorialTest, AChangeOfLanguageRetypesWhatTheLineShowsInTheNewWords) {
  tutorial->startRoutine("PlayText", tutorial->PlayText(1));
  // Ten letters are out at 0.80 s. The switch to Dutch keeps that count, so "Alert ! Zo" becomes
  // "Alarm! Zom", also ten characters, and typing goes on from there.
  run(0.82, 0.02);
  ASSERT_EQ(text->text, "Alert ! Zo");
  engine::Localization::setLanguage("nl");
  UI_Theme::ref_updateAllText();
  EXPECT_EQ(text->text, "Alarm! Zom");
  run(4.0, 0.02);
  EXPECT_EQ(text->text, "Alarm! Zombies hebben het dorp omsingeld");
  // The finished Dutch line has 40 characters and the Japanese one only 13, so the count carried
  // over is larger than the new line and must be cut to its length.
  engine::Localization::setLanguage("ja");
  UI_Theme::ref_updateAllText();
  EXPECT_EQ(text->text, "警告！ゾンビが村を包囲した") << "a shorter line shows whole";
  EXPECT_TRUE(skip->activeSelf());

  // Starting the game clears the text. The language change after it must not write the line back,
  // although the line had been fully typed.
  tutorial->startGame();
  engine::Localization::setLanguage("en");
  UI_Theme::ref_updateAllText();
  EXPECT_EQ(text->text, "");
}

TEST_F(TutorialTest, PausingStopsTheTyping) {
  tutorial->startRoutine("PlayText", tutorial->PlayText(4));
  run(0.4, 0.02);
  // Kept as found, since 0.4 s falls right on the fifth letter; the check needs only that nothing
  // is added while the time scale is 0.
  const std::string typed = text->text;
  engine::Time::setTimeScale(0);
  run(2.0, 0.02);
  EXPECT_EQ(text->text, typed);
  engine::Time::setTimeScale(1);
}

TEST_F(TutorialTest, WithoutSkippingTheBattleStartsElevenSecondsAfterThePanel) {
  // No line is being typed here, so the text is filled by hand to make its clearing at 8 s
  // visible.
  text->text = "story";
  tutorial->show_tutorial2();
  // The runs add up to 2.98, 3.02, 7.98, 8.02, 10.98 and 11.02 s, so each step of the sequence is
  // checked one frame before and one frame after it is due.
  run(2.98, 0.02);
  EXPECT_FALSE(panels[1]->activeSelf());
  run(0.04, 0.02);
  EXPECT_TRUE(panels[1]->activeSelf()) << "panel 1 at 3 s";
  EXPECT_FALSE(panels[0]->activeSelf());
  run(4.96, 0.02);
  EXPECT_EQ(text->text, "story");
  run(0.04, 0.02);
  EXPECT_EQ(text->text, "") << "text cleared at 8 s";
  run(2.96, 0.02);
  EXPECT_FALSE(battleStarted());
  run(0.04, 0.02);
  EXPECT_TRUE(battleStarted()) << "the battle at 11 s";
  EXPECT_FALSE(panels[1]->activeSelf());
  EXPECT_FALSE(skip->activeSelf());
}

TEST_F(TutorialTest, SkippingDuringPanelOneStartsTheBattleOnce) {
  tutorial->show_tutorial2();
  // One second after the second panel appears, with the steps at 8 s and 11 s still to come. The
  // 10 s run after the skip goes past both of them.
  run(4.0, 0.02);
  ASSERT_TRUE(panels[1]->activeSelf());
  tutorial->skipTutorials();
  EXPECT_TRUE(battleStarted());
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_EQ(fade->color, (engine::Color{0, 0, 0, 0}));
  run(10.0, 0.02);
  EXPECT_FALSE(battleStarted()) << "the pending step does nothing after a skip";
}

TEST_F(TutorialTest, AfterASkipWhileTypingNothingOfTheTutorialReappearsAndTheBattleStartsOnce) {
  tutorial->startRoutine("PlayText", tutorial->PlayText(0));
  // Only about a dozen of the line's 61 characters are out by now, so the skip has to stop a
  // routine that is still typing.
  run(1.0, 0.02);
  tutorial->skipTutorials();
  EXPECT_TRUE(battleStarted());
  expectOverForGood();
}

TEST_F(TutorialTest, AfterTheTutorialEndsNothingOfItReappearsAndTheBattleStartsOnce) {
  // Both routines run side by side: the line and its skip button are done before 6 s, and the
  // battle starts at 11 s. The end of the tutorial therefore has to take away a button that is
  // already showing.
  tutorial->startRoutine("PlayText", tutorial->PlayText(0));
  tutorial->show_tutorial2();
  run(11.1, 0.02);
  EXPECT_TRUE(battleStarted());
  expectOverForGood();
}

TEST_F(TutorialTest, FadingOutThenInMovesTheAlphaAndEndsWithControlsOff) {
  run(0.1, 0.02);  // the fader's first fade (in, while clear) ends at once
  ASSERT_FALSE(fader->faded);
  fader->fadeIn = false;
  run(1.0, 0.02);
  // Half way after one second means a full fade takes about two. A frame moves the alpha by about
  // 0.01, so the tolerance allows for some three frames.
  EXPECT_NEAR(fader->fadeMaterial->color.a, 0.5f, 0.03f);
  run(1.1, 0.02);
  EXPECT_TRUE(fader->faded);
  EXPECT_FLOAT_EQ(fader->fadeMaterial->color.a, 1.0f);
  // Asserted before front() is used, which needs an element; it also keeps the loop at the end of
  // this test from passing with nothing to check.
  ASSERT_FALSE(fader->fadeControls.empty());
  EXPECT_TRUE(fader->fadeControls.front()->enabled());

  fader->fadeIn = true;
  run(1.0, 0.02);
  EXPECT_NEAR(fader->fadeMaterial->color.a, 0.5f, 0.03f);
  run(1.1, 0.02);
  EXPECT_FALSE(fader->faded);
  EXPECT_FLOAT_EQ(fader->fadeMaterial->color.a, 0.0f);
  for (auto& control : fader->fadeControls) EXPECT_FALSE(control->enabled());
}

TEST_F(TutorialTest, FadingInOnAClearScreenChangesNoColour) {
  run(0.1, 0.02);
  // A colour that no fade would end on, so any write to the material shows up. Fading in when the
  // screen is not faded has nothing to undo and must leave all four channels alone.
  fader->fadeMaterial->color = engine::Color{0.2f, 0.3f, 0.4f, 0.5f};
  fader->startRoutine("DoFade", fader->DoFade());  // fadeIn is true, the screen clear
  run(0.5, 0.02);
  EXPECT_EQ(fader->fadeMaterial->color, (engine::Color{0.2f, 0.3f, 0.4f, 0.5f}));
  EXPECT_FALSE(fader->faded);
}

}  // namespace
