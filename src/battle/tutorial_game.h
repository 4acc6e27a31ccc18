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
  std::vector<std::string> story{
      "This Village attacked by Zombies... \nKill all the Zombies ...",
      "Alert ! Zombies have surrounded the village",
      "Dangerous Look out Zombies ! \nKill them ...",
      "Wait !! see alot of zombies \nKill them All ...",
      "Unleash the beasts !!!",
  };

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

  bool ended_ = false;
};
