#pragma once
// The bot's way through the screen-stack menus, for runs that start at the
// splash: it taps the menus' own buttons through the input layer, as a
// thumb would. It closes the other games' popup when it shows; on the
// main menu it taps "Play"; on the level screen it
// makes sure mission 1 is chosen, taps its highest open level and "Fight";
// the battle is the AutoPlayer's. When the battle's summary is written it
// taps "Home" or "Next" on the result dialog (after a win, "Home" and
// "Next" by turns, so both ways are taken; after a loss, "Home") and the next battle begins. When the
// run ends it writes one line with the stored gold and the open levels of
// every mission.

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

class AutoPlayer;
class GameController;

class MenuAutoPlayer : public engine::Component {
  ENGINE_COMPONENT(MenuAutoPlayer, engine::Component)

  float tapInterval = 0.4f;   // real seconds between two taps, about a player's pace
  float settleSeconds = 1.0f; // real seconds from a scene's start to its first tap

  void Update() override;
  void OnDestroy() override;

  // The end-of-run line: "menus: Gold 153, open levels 4 1 1 1 1".
  static std::string progressLine();

 private:
  void onMenu();
  void onLevelScreen();
  void afterBattle(AutoPlayer& battleBot);
  // Taps the active object at `path` (its centre) when the last tap is
  // tapInterval old; false when it is not on screen.
  bool tap(const std::string& path);
  void liftFinger();
  bool tapDue() const;

  void waitForNewScene();

  std::string sceneName_;  // the active scene when last looked
  bool fingerDown_ = false;
  engine::Vec2 lastTapAt_{0, 0};
  double lastTap_ = -1e9;
  int battles_ = 0;
  engine::Ref<GameController> leftBattle_;  // its result dialog was answered
};
