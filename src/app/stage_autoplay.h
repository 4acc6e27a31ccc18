#pragma once
// The bot's way through the stage flow, for runs that start in "Menu": it
// clicks the stage menu's own buttons (play, then stage 1's highest open
// level, as far as its grid goes), lets a fresh AutoPlayer fight each
// region battle, and on the results screen writes one line about the
// battle (with what the fighter's summary says it saw beyond its kills)
// and clicks "Next" while it is shown, the main-menu button otherwise.
// When the run ends it writes one line with "Points",
// "HighScore" and the open levels of every stage.

#include <string>

#include "platform/core/object.h"
#include "platform/scene/component.h"

class GameController;

class StageAutoPlayer : public engine::Component {
  ENGINE_COMPONENT(StageAutoPlayer, engine::Component)

  bool fires = true;         // handed to each battle's AutoPlayer
  float tapInterval = 1.5f;  // game seconds between two clicks: the menus slide, then a player reads

  void Update() override;
  void OnDestroy() override;

  // "stage flow: Points 480, HighScore 200, open levels 4 1 1 1 1 1 1"
  static std::string progressLine();

 private:
  void onMenu();
  void inBattle(GameController& battle);
  void onResults();
  // Clicks the button at `path` when it is shown and the last click is
  // tapInterval old; false otherwise.
  bool click(const std::string& path);

  double lastClick_ = 0;  // the first screen is read too
  bool resultsSeen_ = false;  // this results screen's line is written
  int battles_ = 0;
  // What the battle showed last, for the line on the results screen.
  int kills_ = 0, target_ = 0, level_ = 0;
};
