/*
 * Passes sign-in, achievements and the stored best score to the current game-services provider.
 * These calls hand over a callback that drops the result, and with no provider they are skipped.
 * Start requests the sign-in first, but nothing here waits for its outcome before achievements are
 * reported.
 */
#include "services/game_services_controller.h"

#include "core/game_services_config.h"
#include "core/keys.h"
#include "platform/gameservices/gameservices.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(GooglePlayGameServicesController) {
  r.op("signInGooglePlayServices", &GooglePlayGameServicesController::signInGooglePlayServices);
  r.op("unlockAchievements", &GooglePlayGameServicesController::unlockAchievements);
  r.op("showAcheivements", &GooglePlayGameServicesController::showAcheivements);
  r.op("showLeaderboard", &GooglePlayGameServicesController::showLeaderboard);
  r.op("postScore", &GooglePlayGameServicesController::postScore);
}

namespace {
engine::gameservices::Provider* provider() { return engine::gameservices::Provider::current(); }
void ignore(bool) {}
}  // namespace

void GooglePlayGameServicesController::Start() {
  signInGooglePlayServices();
  unlockAchievements();
}

void GooglePlayGameServicesController::signInGooglePlayServices() {
  if (auto* p = provider()) p->authenticate(ignore);
}

void GooglePlayGameServicesController::unlockAchievements() {
  auto* p = provider();
  if (!p) return;
  const int best = keys::read(keys::HighScore);
  const auto& achievements = game_config::gameServices().provider.achievements;
  // A best score of 850 reports the first three entries (400, 600, 800). Thresholds and
  // achievements pair up by index, so their order must match, and the loop stops at the end of the
  // shorter list.
  for (std::size_t i = 0; i < std::size(kThresholds) && i < achievements.size(); ++i)
    if (best >= kThresholds[i]) p->reportProgress(achievements[i].id, 100.0, ignore);
}

void GooglePlayGameServicesController::showAcheivements() { engine::gameservices::showAchievementsScreen(); }

void GooglePlayGameServicesController::postScore() {
  if (auto* p = provider()) p->reportScore(keys::read(keys::HighScore), game_config::gameServices().menuLeaderboard, ignore);
}
