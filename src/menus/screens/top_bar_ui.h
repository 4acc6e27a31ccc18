#pragma once
// TopBarUI: the bar over every menu screen: the gold and gems counters,
// Exit (on the main menu) or Back (elsewhere), and the store buttons. It
// ignores every press while the store's purchase dialog is open.

#include <string>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class TopBarUI : public engine::Component {
  ENGINE_COMPONENT(TopBarUI, engine::Component)

  engine::Ref<engine::GameObject> BackButton;
  engine::Ref<engine::GameObject> ExitButton;
  engine::Ref<engine::ui::Text> Gold_text;
  engine::Ref<engine::ui::Text> Gems_Text;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void ButtonClicked(std::string name);
  void UpdateTopbar();
  void ChangeButton();

 private:
  engine::Routine butttonClick(std::string name);
};
