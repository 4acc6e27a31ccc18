// The HUD's smaller panels: the helping-hand loader, Game_Play_UI's dialog
// buttons, the crosshair animation hook.

#include <gtest/gtest.h>

#include "battle/game_play_ui.h"
#include "battle/helping_hand.h"
#include "core/game_controller.h"
#include "platform/text/localization.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

// The ring is a child of the loader panel, so showing or hiding the panel takes the ring with it.
// The helper sits on an object of its own and keeps running while the panel is hidden. The
// constructor ends with one frame, so each test begins with the helper already started, the ring
// empty and the panel off.
class HelpingHandTest : public GameTest {
 protected:
  HelpingHandTest() {
    helper = &make("HelpingHand").addComponent<UI_helpingHand>();
    panel = &make("Loader");
    ring = &make("Ring", panel).addComponent<engine::ui::Image>();
    text = &make("Healing").addComponent<engine::ui::Text>();
    helper->helping_Loader = engine::Ref<engine::ui::Image>(ring);
    helper->ref_healing = engine::Ref<engine::ui::Text>(text);
    // Added to the fill once a frame while the loader shows; the expected percentages below are
    // worked out from this step.
    helper->loading_value = 0.02f;
    ring->setFillAmount(0);
    panel->setActive(false);
    frame();
  }

  UI_helpingHand* helper = nullptr;
  engine::GameObject* panel = nullptr;
  engine::ui::Image* ring = nullptr;
  engine::ui::Text* text = nullptr;
};

TEST_F(HelpingHandTest, RegistersInTheHubAndFillsOnlyWhileTheLoaderShows) {
  EXPECT_EQ(Game_Controller::Instance().ref_UIHelpingHand.get(), helper);
  frame();
  EXPECT_EQ(ring->fillAmount(), 0);
  helper->show_helpingLoader();
  EXPECT_TRUE(panel->activeSelf());
  // Two frames of very different length, 0.1 s and 0.01 s, add the same 0.02 each, which gives
  // 0.04. A fill scaled by frame time would come out different.
  frame(1.0 / 10);
  frame(1.0 / 100);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0.04f) << "per frame, whatever the frame time";
  EXPECT_EQ(text->text, "Healing 4 %");
}

TEST_F(HelpingHandTest, TheTextRoundsHalvesToTheEvenPercent) {
  struct Case {
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12
    // and 37.5 up to the even 38. 0.994 gives 99.4 and so 99, which shows that 100 is not reached
    // early.
    float fill;
    const char* shown;
  } cases[] = {{0.125f, "Healing 12 %"}, {0.375f, "Healing 38 %"}, {0.5f, "Healing 50 %"}, {0.994f, "Healing 99 %"},
               {1, "Healing 100 %"}};
  for (const Case& c : cases) EXPECT_EQ(UI_helpingHand::healingText(c.fill), c.shown) << c.fill;
}

TEST_F(HelpingHandTest, TheTextIsInThePlayersLanguageWithThePercentWhereItGoes) {
  struct Case {
    const char* language;
    const char* shown;
  } cases[] = {{"en", "Healing 50 %"}, {"nl", "Genezen 50 %"}, {"ja", "回復中 50 %"}, {"zh-CN", "治疗中 50 %"}};
  helper->show_helpingLoader();
  for (const Case& c : cases) {
    engine::Localization::setLanguage(c.language);
    // The frame that follows adds 0.02 before the text is written, so 0.48 shows as 50 %. Setting
    // the fill again for each language keeps the number the same and leaves only the words to
    // differ.
    ring->setFillAmount(0.48f);
    frame();
    EXPECT_EQ(text->text, c.shown) << c.language;
  }
}

TEST_F(HelpingHandTest, AFullRingShowsOneHundredAndResetsTheLoader) {
  helper->show_helpingLoader();
  // 0.985 plus 0.02 passes 1, so this one frame writes the 100 % text and then hides the panel and
  // empties the ring. The text is not reset with them and can still be read afterwards.
  ring->setFillAmount(0.985f);
  frame();
  EXPECT_EQ(text->text, "Healing 100 %");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ring->fillAmount(), 0);
  EXPECT_FALSE(helper->isFinished);
}

TEST_F(HelpingHandTest, WhileFinishedTheFullLoaderStays) {
  helper->show_helpingLoader();
  // Must be set before the ring fills, because the reset happens in the same frame as the filling.
  // With it set, 0.99 plus 0.02 stops at 1 and stays there until reset_helpingLoader is called,
  // which also clears the flag.
  helper->isFinished = true;
  ring->setFillAmount(0.99f);
  frame();
  frame();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(ring->fillAmount(), 1);
  helper->reset_helpingLoader();
  EXPECT_FALSE(helper->isFinished);
  EXPECT_FALSE(panel->activeSelf());
}

class GamePlayUiTest : public GameTest {
 protected:
  GamePlayUiTest() {
    ui = &make("Canvas").addComponent<Game_Play_UI>();
    // Pairs of field address and object name, so that one loop can give all four references an
    // object. Nothing here hides those objects; the first check in the test below relies on the
    // component having done it by the end of the frame.
    for (auto [field, name] : {std::pair{&ui->GamePauseDialouge, "Pause"}, std::pair{&ui->GameFailedDialouge, "Failed"},
                               std::pair{&ui->GameCompleteDialouge, "Complete"}, std::pair{&ui->LoadingScreen, "Loading"}})
      *field = engine::Ref<engine::GameObject>(&make(name));
    frame();
  }
  bool anyShown() const {
    for (auto* d : {&ui->GamePauseDialouge, &ui->GameFailedDialouge, &ui->GameCompleteDialouge, &ui->LoadingScreen})
      if ((*d)->activeSelf()) return true;
    return false;
  }
  Game_Play_UI* ui = nullptr;
};

TEST_F(GamePlayUiTest, DialogsStartHiddenAndTheButtonsActAfterAThirdOfASecond) {
  EXPECT_FALSE(anyShown());
  ui->GamePlayButtonsClicked("Pause");
  // 0.28 s is still too early and 0.04 s more is enough, so the wait ends between 0.28 s and 0.32
  // s after the press.
  run(0.28);
  EXPECT_FALSE(ui->GamePauseDialouge->activeSelf());
  run(0.04);
  EXPECT_TRUE(ui->GamePauseDialouge->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);

  // The pause set the time scale to 0 and the button's wait counts scaled time, so a press alone
  // stays pending however long the run is. ResumeTime has to restore the scale first; the pending
  // wait then ends within 0.32 s.
  ui->GamePlayButtonsClicked("Resume");
  run(1);
  EXPECT_TRUE(ui->GamePauseDialouge->activeSelf()) << "paused: the wait does not run";
  ui->ResumeTime();
  run(0.32);
  EXPECT_FALSE(anyShown());
  EXPECT_EQ(engine::Time::timeScale(), 1);

  ui->GameCompleteDialouge->setActive(true);
  // These three leave the dialog open even after 0.5 s, well past the button wait, while Restart
  // closes it within 0.32 s.
  for (const char* name : {"Home", "Next", "Quit"}) ui->GamePlayButtonsClicked(name);
  run(0.5);
  EXPECT_TRUE(ui->GameCompleteDialouge->activeSelf());
  ui->GamePlayButtonsClicked("Restart");
  run(0.32);
  EXPECT_FALSE(anyShown());
}

}  // namespace
