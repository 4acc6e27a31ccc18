/*
 * Carries out the bot's two direct actions on components found in the running scenes, and tells
 * the battle recorder about those that took effect. The two name functions convert between an
 * action and its recorded text; botActionNamed() compares against botActionName(), so both
 * directions share one spelling.
 */
#include "app/bot_actions.h"

#include "actors/weapon_hooks.h"
#include "app/battle_recorder.h"
#include "battle/tutorial_game.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace {

template <class T> T* findActive() {
  for (engine::Scene* scene : engine::World::current()->scenes())
    for (auto& root : scene->roots())
      if (T* found = root->getComponentInChildren<T>(); found && found->isActiveAndEnabled()) return found;
  return nullptr;
}

bool skipTutorial() {
  Tutorial_Game* tutorial = findActive<Tutorial_Game>();
  // A hidden or missing skip button makes the action fail, and so leaves it unrecorded.
  if (!tutorial || !tutorial->rf_skip_btn || !tutorial->rf_skip_btn->activeInHierarchy()) return false;
  auto* button = tutorial->rf_skip_btn->getComponent<engine::ui::Button>();
  return button && button->click();
}

bool fireRifle() {
  BasicInputExample* rifle = findActive<BasicInputExample>();
  if (!rifle) return false;
  rifle->Gun_Fire();
  return true;
}

}  // namespace

bool performBotAction(BotAction action) {
  if (!engine::World::current()) return false;
  const bool done = action == BotAction::SkipTutorial ? skipTutorial() : fireRifle();
  // Only an action that was done is noted; otherwise a replay would repeat attempts that changed
  // nothing.
  if (BattleRecorder* recorder = engine::World::findCurrentService<BattleRecorder>(); recorder && done)
    recorder->noteBotAction(action);
  return done;
}

std::string_view botActionName(BotAction action) {
  return action == BotAction::SkipTutorial ? "skipTutorial" : "fireRifle";
}

std::optional<BotAction> botActionNamed(std::string_view name) {
  for (BotAction action : {BotAction::SkipTutorial, BotAction::FireRifle})
    if (botActionName(action) == name) return action;
  // An unknown name gives no action, not a default one.
  return std::nullopt;
}
