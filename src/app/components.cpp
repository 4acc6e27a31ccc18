#include "app/components.h"

#include "actors/aim_feedback.h"
#include "actors/damage_feedback.h"
#include "actors/enemy_controller.h"
#include "actors/player_controller.h"
#include "app/autoplay.h"
#include "app/loop_monitor.h"
#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "battle/game_play_canvas_panel.h"
#include "battle/game_play_ui.h"
#include "battle/helping_hand.h"
#include "battle/next_level.h"
#include "battle/result_panels.h"
#include "battle/screen_fader.h"
#include "battle/tutorial_game.h"
#include "core/action_handler.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/template_settings.h"
#include "menus/screens/base_ui.h"
#include "menus/screens/loading_scene.h"
#include "menus/screens/store_inventroy.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"
#include "services/ads_manager.h"

namespace app {

namespace {

void registerEngineComponents(engine::ComponentRegistry& registry) {
  registry.add<engine::BoxCollider>();
  registry.add<engine::SphereCollider>();
  registry.add<engine::CapsuleCollider>();
  registry.add<engine::Rigidbody>();
  registry.add<engine::NavMeshSurface>();
  registry.add<engine::NavMeshAgent>();
  registry.add<engine::ClipPlayer>();
  registry.add<engine::Animator>();
  registry.add<engine::Camera>();
  registry.add<engine::MeshRenderer>();
  registry.add<engine::LineRenderer>();
  registry.add<engine::ui::Canvas>();
  registry.add<engine::ui::RectTransform>();
  registry.add<engine::ui::Text>();
  registry.add<engine::ui::Image>();
  registry.add<engine::ui::Button>();
  registry.add<engine::ui::Slider>();
  registry.add<engine::ui::Dropdown>();
  registry.add<engine::AudioSource>();
  registry.add<engine::AudioListener>();
}

void registerGameComponents(engine::ComponentRegistry& registry) {
  // core
  registry.add<Game_Controller>();
  registry.add<Template_Settings>();
  registry.add<Constants>();
  registry.add<ActionHandler>();
  registry.add<EventManager>();
  // audio
  registry.add<Sound_Controller>();
  // battle
  registry.add<GameController>();
  registry.add<GamePlayCanvasPanel>();
  registry.add<Game_Play_UI>();
  registry.add<GameCompletePanel>();
  registry.add<LevelFailedPanel>();
  registry.add<PausePanel>();
  registry.add<GameOverPanel>();
  registry.add<UI_helpingHand>();
  registry.add<UI_Controller>();
  registry.add<Next_Level>();
  registry.add<Tutorial_Game>();
  registry.add<ScreenFader>();
  registry.add<ScreenFadeControl>();
  // actors
  registry.add<EnemyController>();
  registry.add<EnemyController1>();
  registry.add<EnemYHEalth>();
  registry.add<Zombies_Controller>();
  registry.add<Player_Controller>();
  registry.add<Camera_CrossAlerter>();
  registry.add<Crosshair_e>();
  registry.add<LaserScript>();
  registry.add<DamageSplash>();
  registry.add<Bullet>();
  // menus
  registry.add<BaseUI>();
  registry.add<Store_Inventroy>();
  registry.add<loadingScene>();
  // services
  registry.add<AdsManager>();
  registry.add<Ad>();
  // app
  registry.add<LoopMonitor>();
  registry.add<AutoPlayer>();
}

}  // namespace

void registerComponents() {
  auto& registry = engine::ComponentRegistry::global();
  registerEngineComponents(registry);
  registerGameComponents(registry);
}

}  // namespace app
