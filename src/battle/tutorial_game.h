#pragma once
// The opening of every battle: a story line typed letter by letter, the
// skip button, two tutorial panels with fades, then the battle starts
// (set_basic_Stuff of the battle controller), or at once when skipped.

#include <string>
#include <vector>

#include "battle/screen_fader.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class Tutorial_Game : public engine::Component {
  ENGINE_COMPONENT(Tutorial_Game, engine::Component)

  engine::Ref<ScreenFader> ref_screen;
  engine::Ref<engine::GameObject> rf_skip_btn;
  std::vector<engine::Ref<engine::GameObject>> ref_tutorials;  // panel 0 and panel 1
  engine::AudioClip ref_clip;
  engine::Ref<engine::AudioSource> ref_audioS;
  bool tutorialSkipped = false;
  engine::Ref<engine::ui::Image> fadeImg;
  engine::Ref<engine::ui::Text> txt;
  std::vector<std::string> story;  // the five lines in the current language, from the text tables

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  engine::Routine PlayText(int indx);
  void EnablePlayButton();
  void show_tutorial2();
  void showTutorial2();
  void startGame();
  void dsiableTotiral2();
  void skipTutorials();

 private:
  // Skipped or ended: the battle has started, and the tutorial shows and
  // starts nothing more.
  bool over() const { return tutorialSkipped || ended_; }
  void startBattle();
  void fadeScreen();
  void readStory();
  std::size_t letterCount(int line) const;
  void clearText();
  // After a change of language: the part of the line shown so far, again
  // in the new language.
  void retypeStory();

  bool ended_ = false;
  int typedLine_ = -1;  // the line PlayText types, -1 before it starts
  std::size_t shownFrom_ = 0, shownTo_ = 0;  // the characters of that line `txt` shows
};
