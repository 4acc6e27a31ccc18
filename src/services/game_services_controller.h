#pragma once
// GooglePlayGameServicesController: the menus' link to the game-services
// provider. When first active it signs the player in and reports every
// score achievement the stored best score has earned; its other operations
// are the menu's buttons.

#include "platform/scene/component.h"

class GooglePlayGameServicesController : public engine::Component {
  ENGINE_COMPONENT(GooglePlayGameServicesController, engine::Component)

  // Best scores that earn the five achievements, in their order.
  static constexpr int kThresholds[] = {400, 600, 800, 1000, 1200};

  void Start() override;

  void signInGooglePlayServices();
  void unlockAchievements();
  void showAcheivements();
  void showLeaderboard() {}  // the leaderboard button has no effect
  void postScore();
};
