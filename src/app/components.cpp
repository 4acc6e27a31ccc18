/*
 * Enters the engine's and the game's component classes in the global component registry.
 * registerComponents() is the way in: it fills the registry from two lists, one for types of the
 * engine namespace and one for the game's own, then installs the weapon kit settings and registers
 * the root motion behaviour. The lists make no decisions and keep no state; what they add is held
 * by the registry. The many includes are needed because each entry names its class as a template
 * argument, so the class must be declared here.
 */
#include "app/components.h"

#include "actors/aim_assist.h"
#include "actors/aim_feedback.h"
#include "actors/auto_fire.h"
#include "actors/body_hits.h"
#include "actors/damage_feedback.h"
#include "actors/enemy_controller.h"
#include "actors/enemy_dressing.h"
#include "actors/enemy_markers.h"
#include "actors/foot_manager.h"
#include "actors/grenade.h"
#include "actors/gunman.h"
#include "actors/hostages.h"
#include "actors/movement_controls.h"
#include "actors/player_controller.h"
#include "actors/scripted_enemies.h"
#include "actors/shader_change.h"
#include "actors/shooting_targets.h"
#include "actors/stick_options.h"
#include "actors/weapon_hooks.h"
#include "app/autoplay.h"
#include "app/battle_summary.h"
#include "app/menu_autoplay.h"
#include "app/replay_player.h"
#include "app/stage_autoplay.h"
#include "app/loop_monitor.h"
#include "app/unsaved_progress_banner.h"
#include "audio/scene_sounds.h"
#include "audio/sound_controller.h"
#include "audio/stage_sound_controller.h"
#include "battle/ammo_counter.h"
#include "battle/auto_pause.h"
#include "battle/battle_controller.h"
#include "battle/battle_hud_layout.h"
#include "battle/damage_arcs.h"
#include "battle/hit_markers.h"
#include "battle/subtitles.h"
#include "battle/game_play_canvas_panel.h"
#include "battle/game_play_ui.h"
#include "battle/helping_hand.h"
#include "battle/next_level.h"
#include "battle/result_panels.h"
#include "battle/screen_fader.h"
#include "battle/shown_in_levels.h"
#include "battle/tutorial_game.h"
#include "core/action_handler.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/template_settings.h"
#include "effects/mini_map.h"
#include "effects/nav_mesh_markers.h"
#include "effects/rain.h"
#include "effects/root_motion_off.h"
#include "effects/rotating_props.h"
#include "effects/self_destroy.h"
#include "menus/screens/base_ui.h"
#include "menus/screens/controls_screen.h"
#include "menus/screens/daily_reward.h"
#include "menus/screens/exit_screen.h"
#include "menus/screens/free_coins_offer.h"
#include "menus/screens/hud_layout_editor.h"
#include "menus/screens/in_app_purchases.h"
#include "menus/screens/language_handler.h"
#include "menus/screens/localized_text.h"
#include "menus/screens/level_selection_ui.h"
#include "menus/screens/main_menu_ui.h"
#include "menus/screens/mission_selection_ui.h"
#include "menus/screens/option_widgets.h"
#include "menus/screens/setting_screen.h"
#include "menus/screens/splash_settings.h"
#include "menus/screens/stage_menu_link.h"
#include "menus/screens/store_screen_ui.h"
#include "menus/screens/top_bar_ui.h"
#include "menus/screens/ui_input_field.h"
#include "menus/screens/ui_screens.h"
#include "menus/screens/ui_theme.h"
#include "menus/screens/weapons_screen.h"
#include "menus/screens/loading_scene.h"
#include "menus/screens/store_inventroy.h"
#include "menus/stage/game_over_controller.h"
#include "menus/stage/menu_controller.h"
#include "menus/stage/region_battle.h"
#include "menus/stage/region_loader.h"
#include "menus/stage/screen_menus_link.h"
#include "menus/stage/stage_grenades.h"
#include "menus/stage/stage_weapons.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/gameservices/screen_component.h"
#include "platform/input/joystick.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/lighting.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/scene/type_info.h"
#include "platform/ui/after_delay.h"
#include "platform/ui/active_switch.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_camera_rig.h"
#include "platform/ui/widgets.h"
#include "platform/weapons/bullet_kit.h"
#include "platform/weapons/first_person_kit.h"
#include "platform/weapons/rifle_kit.h"
#include "services/ads_manager.h"
#include "services/cross_promotion.h"
#include "services/game_services_controller.h"

namespace app {

namespace {

// The registry comes in by reference, so the entries land in the caller's registry. The types are
// written with their full namespace, which keeps them apart from the game's classes in the next
// list. A new engine component needs a line here and its header above.
void registerEngineComponents(engine::ComponentRegistry& registry) {
  registry.add<engine::BoxCollider>();
  registry.add<engine::SphereCollider>();
  registry.add<engine::CapsuleCollider>();
  registry.add<engine::Rigidbody>();
  registry.add<engine::NavMeshSurface>();
  registry.add<engine::NavMeshModifier>();
  registry.add<engine::NavMeshAgent>();
  registry.add<engine::ClipPlayer>();
  registry.add<engine::Animator>();
  registry.add<engine::Camera>();
  registry.add<engine::MeshRenderer>();
  registry.add<engine::LineRenderer>();
  registry.add<engine::ParticleSystem>();
  registry.add<engine::ui::Canvas>();
  registry.add<engine::ui::RectTransform>();
  registry.add<engine::Light>();
  registry.add<engine::RenderSettings>();
  registry.add<engine::ui::Text>();
  registry.add<engine::ui::Image>();
  // The bot's skipTutorial() asks the tutorial's skip object for this component and clicks it.
  registry.add<engine::ui::Button>();
  registry.add<engine::ui::AfterDelay>();
  registry.add<engine::ui::Slider>();
  registry.add<engine::ui::Dropdown>();
  registry.add<engine::ui::InputField>();
  registry.add<engine::ui::Tween>();
  registry.add<engine::ui::ScrollView>();
  registry.add<engine::ui::ScrollSpring>();
  registry.add<engine::ui::UICameraRig>();
  registry.add<engine::gameservices::GameServicesScreen>();
  registry.add<engine::ui::ActiveSwitch>();
  registry.add<engine::AudioSource>();
  registry.add<engine::AudioListener>();
  registry.add<engine::input::Joystick>();
  // weapon kits
  registry.add<engine::RifleLauncher>();
  // No settings are given with the kits' entries; registerComponents() installs those with a
  // separate call after both lists.
  registry.add<engine::RifleInput>();
  registry.add<engine::RifleAmmunition>();
  registry.add<engine::Gun>();
  registry.add<engine::GunBullet>();
  registry.add<engine::DeadBodyHealth>();
  registry.add<engine::BulletHitSound>();
  registry.add<engine::BulletHitReceiver>();
  registry.add<engine::TouchLook>();
  registry.add<engine::DamageHandler>();
}

// The groups only help the reader: each line is a separate call, and a group need not match the
// folder of a class's header. Foot_Manager, for one, is listed with audio while its header is
// under actors.
void registerGameComponents(engine::ComponentRegistry& registry) {
  // core
  registry.add<Game_Controller>();
  registry.add<Template_Settings>();
  registry.add<Constants>();
  registry.add<ActionHandler>();
  registry.add<EventManager>();
  // audio
  registry.add<Sound_Controller>();
  // Not a repeat of Sound_Controller: the underscore makes them two classes, and each needs its
  // own entry. Taking one for the other would still compile, so check such pairs with care when
  // editing.
  registry.add<SoundController>();
  registry.add<Starting_Voices>();
  registry.add<SoundHandler>();
  registry.add<Foot_Manager>();
  // battle
  registry.add<GameController>();
  // GameController, entered just above, is a battle, while Game_Controller in the core group is
  // the hub that refers to it through ref_gameController. BattleSummary follows that reference to
  // find the battle to report.
  registry.add<GamePlayCanvasPanel>();
  registry.add<Game_Play_UI>();
  registry.add<GameCompletePanel>();
  registry.add<LevelFailedPanel>();
  registry.add<PausePanel>();
  registry.add<GameOverPanel>();
  registry.add<UI_helpingHand>();
  registry.add<UI_Controller>();
  registry.add<Next_Level>();
  registry.add<AmmoCounter>();
  registry.add<AutoPause>();
  // The autoplay bot searches the running scenes for this type and presses its rf_skip_btn.
  registry.add<Tutorial_Game>();
  registry.add<ScreenFader>();
  registry.add<ScreenFadeControl>();
  registry.add<ShownInLevels>();
  registry.add<BattleHudLayout>();
  registry.add<DamageArcs>();
  registry.add<HitMarkers>();
  registry.add<Subtitles>();
  // actors
  registry.add<EnemyController>();
  // A class of its own beside EnemyController, not a second entry for it.
  registry.add<EnemyController1>();
  registry.add<EnemYHEalth>();
  registry.add<Zombies_Controller>();
  // livingGunmen() yields objects of this type, so this is the component gunmanInView() measures
  // its distances from.
  registry.add<Newwwww>();
  registry.add<FakeFire>();
  registry.add<Enemy>();
  registry.add<ChangeTerrorist_M>();
  registry.add<ChangeTerroristmaterial>();
  registry.add<Changematerial>();
  // This is the wounded person that woundedToHeal() looks for; its canRun flag takes it out of
  // that search.
  registry.add<LookAtPlayer>();
  registry.add<HostageAI>();
  registry.add<HostageScript>();
  registry.add<EnemyScript>();
  registry.add<Player_Controller>();
  registry.add<Camera_CrossAlerter>();
  registry.add<Auto_Fire>();
  registry.add<Aim_Assist>();
  registry.add<Stick_Options>();
  registry.add<Crosshair_e>();
  registry.add<EnemyMarkers>();
  registry.add<LaserScript>();
  registry.add<DamageSplash>();
  registry.add<Bullet>();
  registry.add<LeftMovement>();
  registry.add<RightMovement>();
  registry.add<Player_Rotation>();
  registry.add<Shader_change>();
  // The bot's fireRifle() finds this component and calls its Gun_Fire().
  registry.add<BasicInputExample>();
  registry.add<ZombieRound>();
  // Separate from engine::DamageHandler in the engine list; both are entered.
  registry.add<EnemyDamageHandler>();
  registry.add<Hit_Body>();
  registry.add<Hit_Head>();
  registry.add<GrenadeThrower>();
  registry.add<Grenade>();
  registry.add<GrenadeCounter>();
  registry.add<CameraShake>();
  // menus
  registry.add<BaseUI>();
  // Spellings such as Store_Inventroy, loadingScene and DestoryThisGO are the classes' own, so an
  // entry can only be respelled together with its class.
  registry.add<Store_Inventroy>();
  registry.add<loadingScene>();
  registry.add<UIScreens>();
  registry.add<MainMenuUI>();
  registry.add<TopBarUI>();
  registry.add<Setting_Screen>();
  registry.add<Controls_Screen>();
  registry.add<Option_Toggle>();
  registry.add<Option_Slider>();
  registry.add<Exit_Screen>();
  registry.add<Splash_settings>();
  registry.add<UI_Input_Field>();
  registry.add<Mission_SelectionUI>();
  registry.add<Level_SelectionUI>();
  registry.add<Store_ScreenUI>();
  registry.add<InApp_Purchases>();
  registry.add<Weapons_Screen>();
  registry.add<FreeCoinsOffer>();
  registry.add<StageMenuLink>();
  registry.add<HudLayoutEditor>();
  // stage menus
  registry.add<MenuController>();
  // Loading and loadingScene in the group above are different classes.
  registry.add<Loading>();
  registry.add<GameOverController>();
  registry.add<RegionBattleLevel>();
  registry.add<RegionBattleEnd>();
  registry.add<RegionBattleListener>();
  registry.add<ScreenMenusLink>();
  registry.add<StageWeapons>();
  registry.add<StageGrenades>();
  registry.add<Daily_Reward>();
  registry.add<UI_Theme>();
  registry.add<Text_Handler>();
  registry.add<Buttons_Handler>();
  registry.add<Language_Handler>();
  // services
  registry.add<AdsManager>();
  registry.add<GooglePlayGameServicesController>();
  registry.add<WebTextFileChecker>();
  registry.add<ChartCall>();
  registry.add<Ad>();
  // effects
  registry.add<TimedDestroy>();
  registry.add<DestoryThisGO>();
  registry.add<ImpactDestroyer>();
  registry.add<MuzzleDestroyerScript>();
  registry.add<Unparent_ME>();
  registry.add<RotateThisGO>();
  registry.add<RotateNali>();
  registry.add<DrawMiniMap>();
  registry.add<MiniMapSwitch>();
  registry.add<RainHandler>();
  registry.add<NavMeshRenderer>();
  registry.add<NavmeshController>();
  // app
  registry.add<LoopMonitor>();
  registry.add<AutoPlayer>();
  registry.add<MenuAutoPlayer>();
  registry.add<StageAutoPlayer>();
  // Its Update() follows the hub's battle, so a run without the bot gets a summary line only if a
  // running scene has this component. BattleRecorder does not belong in this list: it is a world
  // service, which the code finds through the world and not on a game object.
  registry.add<BattleSummaryLog>();
  registry.add<ReplayBot>();
  registry.add<UnsavedProgressBanner>();
}

}  // namespace

// Until this has run, the registry has none of the entries made here, so it must come before any
// code that looks these components up there. The two list functions are in an unnamed namespace
// and cannot be called from other source files.
void registerComponents() {
  // The reference matters: both lists have to fill the one global registry, not a copy of it.
  auto& registry = engine::ComponentRegistry::global();
  registerEngineComponents(registry);
  registerGameComponents(registry);
  // This call and the next are not handed the registry; they do their set-up through functions of
  // their own, so removing either leaves the lists above complete but loses that set-up.
  installWeaponKitSettings();
  RootMotionOff::registerBehaviour();
}

}  // namespace app
