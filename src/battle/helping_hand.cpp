/*
 * Fills the healing ring frame by frame while its panel shows, and writes the percentage beside
 * it. show_helpingLoader opens the panel, Update advances the ring, and reset_helpingLoader closes
 * the panel and empties the ring for the next use.
 */
#include "battle/helping_hand.h"

#include <cmath>
#include <string>

#include "core/game_controller.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"

ENGINE_REFLECT(UI_helpingHand) {
  r.field("loading_value", &UI_helpingHand::loading_value);
  r.field("helpingHand", &UI_helpingHand::helpingHand);
  r.field("helping_Loader", &UI_helpingHand::helping_Loader);
  r.field("ref_healing", &UI_helpingHand::ref_healing);
  r.op("show_helpingLoader", &UI_helpingHand::show_helpingLoader);
  r.op("reset_helpingLoader", &UI_helpingHand::reset_helpingLoader);
}

void UI_helpingHand::Start() { Game_Controller::Instance().ref_UIHelpingHand = this; }

engine::GameObject* UI_helpingHand::loaderPanel() const {
  // The panel is found as the ring's parent, so moving the ring in the scene's hierarchy changes
  // which object is shown and hidden.
  return helping_Loader ? helping_Loader->gameObject().parent() : nullptr;
}

std::string UI_helpingHand::healingText(float fill) {
  // std::lrint rounds in the current mode: to nearest, ties to even.
  const long percent = std::lrint(static_cast<double>(fill) * 100.0);
  return engine::Localization::text("key_healing", std::to_string(percent));
}

void UI_helpingHand::Update() {
  engine::GameObject* panel = loaderPanel();
  if (!panel || !panel->activeInHierarchy()) return;
  helping_Loader->setFillAmount(helping_Loader->fillAmount() + loading_value);
  if (ref_healing) ref_healing->text = healingText(helping_Loader->fillAmount());
  // At 0.01 a frame an empty ring takes about 100 frames to get here. While isFinished is set, the
  // full ring stays up until reset_helpingLoader is called.
  if (!isFinished && helping_Loader->fillAmount() >= 1) reset_helpingLoader();
}

void UI_helpingHand::show_helpingLoader() {
  if (engine::GameObject* panel = loaderPanel()) panel->setActive(true);
}

void UI_helpingHand::reset_helpingLoader() {
  isFinished = false;
  if (engine::GameObject* panel = loaderPanel()) panel->setActive(false);
  if (helping_Loader) helping_Loader->setFillAmount(0);
}
