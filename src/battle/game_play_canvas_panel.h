#pragma once
// The battle HUD's main panel: the medical-kit counter and button, the win
// and loss sequences that the battle controller starts, and the result
// dialogs they open 3 s later.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class GamePlayCanvasPanel : public engine::Component {
  ENGINE_COMPONENT(GamePlayCanvasPanel, engine::Component)

  engine::Ref<engine::GameObject> ref_LoadingScreen;
  // 0 the pause dialog, 1 the win dialog, 2 the loss dialog.
  std::vector<engine::Ref<engine::GameObject>> ref_gameStatusPanel;
  engine::Ref<engine::ui::Text> ref_healthText;

  void Awake() override;
  void Start() override;

  void update_Health();
  void consume_Health();
  void GameCompleted();
  void GameFailed();
  void GameComplete();
  void GameFail();
  void ResetTime();
};
