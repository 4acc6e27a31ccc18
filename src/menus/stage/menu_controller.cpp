/*
 * Drives the stage menu from stored preferences: Awake and Start create missing keys and restore
 * the locks and settings, and from then on the button operations and the back key move between
 * screens. An operation records the new state, such as sceneCounter or the selected stage, and
 * starts a routine that plays tweens, waits, and switches panels on or off. The routines find the
 * level grid through currentGrid, so the old grid has to be sent away before
 * currentActiveMissionsPanel changes. A click on an open level ends the chain: chooseLevel stores
 * the choice, and callTheScene clears the menu and loads the next scene.
 */
#include "menus/stage/menu_controller.h"

#include "audio/stage_sound_controller.h"
#include "battle/battle_controller.h"
#include "core/keys.h"
#include "core/links.h"
#include "menus/stage/panel_tweens.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/net/ping.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/tween.h"

// The strings are independent of the C++ names, so renaming a member alone leaves its registered
// name as it was. Run-time state such as sceneCounter, mapIsOn and currentLevelClicked is not
// registered; it is set by the code alone.
ENGINE_REFLECT(MenuController) {
  r.field("cameraUI", &MenuController::cameraUI);
  r.field("settingsPanel", &MenuController::settingsPanel);
  r.field("levelsPanel", &MenuController::levelsPanel);
  r.field("quitPanel", &MenuController::quitPanel);
  r.field("controlsScreen", &MenuController::controlsScreen);
  r.field("menuPanel", &MenuController::menuPanel);
  r.field("HealthPanel", &MenuController::HealthPanel);
  r.field("storePanel", &MenuController::storePanel);
  r.field("logo", &MenuController::logo);
  r.field("playButton", &MenuController::playButton);
  r.field("missionLabel", &MenuController::missionLabel);
  r.field("levelsBG", &MenuController::levelsBG);
  r.field("storeBG", &MenuController::storeBG);
  r.field("storeWeaponsPanel", &MenuController::storeWeaponsPanel);
  r.field("storeMedicPanel", &MenuController::storeMedicPanel);
  r.field("purchaseCoinsPanel", &MenuController::purchaseCoinsPanel);
  r.field("getCoinsButton", &MenuController::getCoinsButton);
  r.field("popUp", &MenuController::popUp);
  r.field("popup_m", &MenuController::popup_m);
  r.field("removeAdsButton", &MenuController::removeAdsButton);
  r.field("levelsScrollView", &MenuController::levelsScrollView);
  r.field("lockSpritesLevels01", &MenuController::lockSpritesLevels01);
  r.field("lockSpritesLevels02", &MenuController::lockSpritesLevels02);
  r.field("lockSpritesLevels03", &MenuController::lockSpritesLevels03);
  r.field("lockSpritesLevels04", &MenuController::lockSpritesLevels04);
  r.field("lockSpritesLevels05", &MenuController::lockSpritesLevels05);
  r.field("lockSpritesLevels06", &MenuController::lockSpritesLevels06);
  r.field("lockSpritesLevels07", &MenuController::lockSpritesLevels07);
  r.field("MissionsPanels", &MenuController::MissionsPanels);
  // The code gives this no default: callTheScene loads whatever scene name the field holds.
  r.field("levelToLoad", &MenuController::levelToLoad);
  r.field("rotationSenstivitySlider", &MenuController::rotationSenstivitySlider);
  r.field("map01On", &MenuController::map01On);
  r.field("map01Off", &MenuController::map01Off);
  r.field("map02On", &MenuController::map02On);
  r.field("map02Off", &MenuController::map02Off);
  r.field("weapon01Labels", &MenuController::weapon01Labels);
  r.field("weapon02Labels", &MenuController::weapon02Labels);
  r.field("weapon03Labels", &MenuController::weapon03Labels);
  r.field("weapon04Labels", &MenuController::weapon04Labels);
  r.field("weapon05Labels", &MenuController::weapon05Labels);
  r.field("weapon06Labels", &MenuController::weapon06Labels);
  r.field("weapon07Labels", &MenuController::weapon07Labels);
  r.field("pointsLabel", &MenuController::pointsLabel);
  r.field("healthLabel", &MenuController::healthLabel);
  r.field("test", &MenuController::test);
  r.field("h1", &MenuController::h1);
  r.field("h2", &MenuController::h2);
  r.field("h3", &MenuController::h3);
  r.op("playMethod", &MenuController::playMethod);
  r.op("backToMenuMethod", &MenuController::backToMenuMethod);
  r.op("backToLevels", &MenuController::backToLevels);
  r.op("levelmethod", &MenuController::levelmethod);
  r.op("nextMethod", &MenuController::nextMethod);
  r.op("previousMethod", &MenuController::previousMethod);
  r.op("levelMissionsMethod01", &MenuController::levelMissionsMethod01);
  r.op("levelMissionsMethod02", &MenuController::levelMissionsMethod02);
  r.op("levelMissionsMethod03", &MenuController::levelMissionsMethod03);
  r.op("levelMissionsMethod04", &MenuController::levelMissionsMethod04);
  r.op("levelMissionsMethod05", &MenuController::levelMissionsMethod05);
  r.op("levelMissionsMethod06", &MenuController::levelMissionsMethod06);
  r.op("levelMissionsMethod07", &MenuController::levelMissionsMethod07);
  r.op("yesMethod", &MenuController::yesMethod);
  r.op("noMethon", &MenuController::noMethon);
  r.op("backToRegionMethod", &MenuController::backToRegionMethod);
  r.op("close", &MenuController::close);
  r.op("storeButtonMethod", &MenuController::storeButtonMethod);
  r.op("healthButtonMethod", &MenuController::healthButtonMethod);
  r.op("backToMenuFromStore", &MenuController::backToMenuFromStore);
  r.op("backToMenuFromHealth", &MenuController::backToMenuFromHealth);
  r.op("weaponsStoreMethod", &MenuController::weaponsStoreMethod);
  r.op("medicKitMethod", &MenuController::medicKitMethod);
  r.op("getCoinsMethod", &MenuController::getCoinsMethod);
  r.op("backToStoreFromPurchase", &MenuController::backToStoreFromPurchase);
  r.op("closePopUp", &MenuController::closePopUp);
  r.op("closePopUpm", &MenuController::closePopUpm);
  r.op("settingMethod", &MenuController::settingMethod);
  r.op("rotationSenstivitySliderMethod", &MenuController::rotationSenstivitySliderMethod);
  r.op("mapSettingMethod", &MenuController::mapSettingMethod);
  r.op("moreGamesMethod", &MenuController::moreGamesMethod);
  r.op("moreGameMethod", &MenuController::moreGameMethod);
  r.op("rateUsMethod", &MenuController::rateUsMethod);
  r.op("otherGame1Method", &MenuController::otherGame1Method);
  r.op("otherGame2Method", &MenuController::otherGame2Method);
}

using engine::setActive;
using engine::ui::TweenProperty;
using stage::clickSound;
using stage::forward;
using stage::reverse;

namespace {

// This is the full length of the wait, not an upper limit: CheckForConnection looks at the ping
// once, after all of it has passed.
constexpr double kProbeSeconds = 8;        // the connectivity probe's wait
constexpr double kProbePollSeconds = 0.1;
// waitAndDeactivate waits a literal 1.0 for the fade made with this duration, so the two have to
// be changed together.
constexpr float kCameraSlideSeconds = 1;   // tweenPanel and tweenAlpha, real time

// Looked up by name at each call; the result may be null, and Awake tests it before each use.
engine::GameObject* soundObject() { return engine::GameObject::find("SoundController"); }

// The menu hears the scene through the persistent sound object.
void makeListener(engine::GameObject& sound) {
  // The sound object can come here again after another battle, so the test keeps it from
  // collecting a second listener.
  if (!sound.getComponent<engine::AudioListener>()) sound.addComponent<engine::AudioListener>();
}

// The key is stored again as it is, or with `absent` when missing: every
// later read finds a value.
int keepOrCreate(std::string_view key, int absent) {
  const int value = engine::Prefs::getInt(key, absent);
  engine::Prefs::setInt(key, value);
  return value;
}

}  // namespace

// The constructor and destructor are defined here because the header only forward-declares Ping.
// Destroying the unique_ptr ping_ needs the complete type, which this file gets from
// platform/net/ping.h; defaulting them in the header would not compile.
MenuController::MenuController() = default;
MenuController::~MenuController() = default;

// Prepares what must be in place before Start: the connectivity probe, the ads button, the
// sensitivity slider and the menu's sound. Each part that depends on an optional reference is
// skipped when that reference is empty.
void MenuController::Awake() {
  startRoutine("CheckForConnection", CheckForConnection());
  // Only a stored value of exactly 1 hides the button; a missing key is created as 0 and leaves it
  // visible.
  const bool adsRemoved = keepOrCreate(keys::removeAds.name, 0) == 1;
  setActive(removeAdsButton, !adsRemoved);
  // The default has to be written before the slider reads it. On a first run 2.0 is stored and the
  // slider shows 2.0 / 10 = 0.2. The value is set without notification because this is only a
  // display of the stored number, not a change by the player.
  if (!keys::present(keys::RotationSenstibity.name)) keys::write(keys::RotationSenstibity, 2.0f);
  if (rotationSenstivitySlider) rotationSenstivitySlider->setValueWithoutNotify(keys::read(keys::RotationSenstibity) / 10);
  engine::GameObject* sound = soundObject();
  // The flag is cleared here, so the listener step runs once for each return from a battle and not
  // on a plain start of the menu.
  if (GameController::isFromGamePlay) {
    if (sound) makeListener(*sound);
    GameController::isFromGamePlay = false;
  }
  if (sound)
    if (auto* controller = sound->getComponent<SoundController>()) controller->changeBGClipforMenus();
}

// Resets the navigation state, then restores the screen from the preferences. The unlock keys have
// to be created before lockLevelsMethod reads them: it falls back to 0 for a missing key, which
// would cover level 2 and up but also make chooseLevel refuse level 1.
void MenuController::Start() {
  currentLevelClicked = 0;
  sceneCounter = kMainMenu;
  currentActiveMissionsPanel = 1;
  moveSettingsPanelDown = true;
  isNotFromNextPreviousButtons = false;
  for (int stage = 1; stage <= kStages; ++stage) keepOrCreate(keys::stageUnlockedLevelsKey(stage), 1);
  // The stored health is set to 0 each time the menu starts, whatever it held before.
  keys::write(keys::health, 0);
  lockLevelsMethod();
  restoreMapSetting();
  restoreWeaponLabels();
}

// Maps a stage number to its member list. The array is local but holds only pointers to members,
// so the returned reference stays valid as long as the controller does.
const MenuController::ObjectList& MenuController::lockList(int stage) const {
  const std::array<const ObjectList*, kStages> lists{&lockSpritesLevels01, &lockSpritesLevels02, &lockSpritesLevels03,
                                                     &lockSpritesLevels04, &lockSpritesLevels05, &lockSpritesLevels06,
                                                     &lockSpritesLevels07};
  // Out-of-range stages are clamped instead of rejected: 0 gives the list of stage 1, and 9 gives
  // that of stage 7.
  return *lists[static_cast<std::size_t>(std::clamp(stage, 1, kStages) - 1)];
}

// Sets each overlay on or off from the stored number of open levels, so it can be called again
// after that number changes.
void MenuController::lockLevelsMethod() {
  for (int stage = 1; stage <= kStages; ++stage) {
    const ObjectList& locks = lockList(stage);
    for (std::size_t k = 0; k < locks.size(); ++k) {
      const int open = engine::Prefs::getInt(keys::stageUnlockedLevelsKey(stage), 0);
      // Element k belongs to level k + 2, which is open once the stored number reaches k + 2. With
      // 2 levels open, k = 0 gives 2 <= 1, so level 2 is uncovered, while k = 1 gives 2 <= 2, so
      // level 3 stays covered.
      setActive(locks[k], open <= static_cast<int>(k) + 1);
    }
  }
}

void MenuController::Update() {
  showPoints();
  // Without the controls screen reference the back key is handled as usual; with it, the key is
  // ignored here as long as that screen is active in the hierarchy.
  if (engine::Device::backPressed() && !(controlsScreen && controlsScreen->activeInHierarchy())) backKey();
}

// Runs every frame, so a purchase or any other change to Points shows without a separate refresh.
// Both labels get the same number; healthLabel shows points, not health.
void MenuController::showPoints() {
  const std::string points = std::to_string(keys::read(keys::Points));
  if (pointsLabel) pointsLabel->text = points;
  if (healthLabel) healthLabel->text = points;
}

// Picks the way back from sceneCounter, so an operation that changes screen has to keep that value
// current. Values without a case do nothing.
void MenuController::backKey() {
  switch (sceneCounter) {
    case kMainMenu:
      clickSound();
      // sceneCounter stays at kMainMenu while the quit dialog shows; pressing back again just
      // repeats these two switches.
      setActive(quitPanel, true);
      setActive(menuPanel, false);
      break;
    case kLevelSelection:
      // backToMenuMethod plays no click itself, so the key supplies it.
      clickSound();
      backToMenuMethod();
      break;
    case kWeaponsStore:
      clickSound();
      backToMenuFromStore();
      break;
    case kMedicStore:
      clickSound();
      backToMenuFromHealth();
      break;
    default: break;
  }
}

// --- main menu and level selection -----------------------------------------------

void MenuController::playMethod() {
  clickSound();
  startRoutine("waitaOnPlayButton", waitaOnPlayButton());
  // Set at once and not at the end of the routine, so a back key pressed during the half-second
  // wait already counts as leaving the level selection.
  sceneCounter = kLevelSelection;
}

void MenuController::backToMenuMethod() {
  sceneCounter = kMainMenu;
  startRoutine("waitaOnBackToMenuButton", waitaOnBackToMenuButton());
}

void MenuController::backToLevels() {
  sceneCounter = kLevelSelection;
  startRoutine("waitOnBackToLevels", waitOnBackToLevels());
}

void MenuController::yesMethod() {
  clickSound();
  engine::Device::requestQuit();
}

// Undoes what backKey did when it opened the dialog: the menu panel was switched off there and has
// to be switched on again here.
void MenuController::noMethon() {
  clickSound();
  setActive(quitPanel, false);
  setActive(menuPanel, true);
  sceneCounter = kMainMenu;
}

void MenuController::close() { setActive(test, false); }

MenuController::ObjectRef MenuController::currentGrid() const {
  // The stage is 1-based. A value of 0 becomes -1 and wraps to a huge unsigned index, so the
  // single size test below catches numbers that are too low as well as too high and gives an empty
  // reference.
  const auto index = static_cast<std::size_t>(currentActiveMissionsPanel - 1);
  return index < MissionsPanels.size() ? MissionsPanels[index] : ObjectRef{};
}

void MenuController::hideLogoAndPlay() {
  forward(logo, TweenProperty::Scale);
  forward(logo, TweenProperty::Position);
  forward(playButton, TweenProperty::Position);
  forward(playButton, TweenProperty::Alpha);
}

void MenuController::showLogoAndPlay() {
  reverse(logo, TweenProperty::Scale);
  reverse(logo, TweenProperty::Position);
  reverse(playButton, TweenProperty::Position);
  reverse(playButton, TweenProperty::Alpha);
}

// The logo and button get half a second to leave before the levels panel is switched on. The panel
// and grid are activated before their tweens are started.
engine::Routine MenuController::waitaOnPlayButton() {
  hideLogoAndPlay();
  co_await engine::WaitForSeconds(0.5);
  setActive(levelsPanel, true);
  forward(levelsPanel, TweenProperty::Position);
  forward(levelsBG, TweenProperty::Alpha);
  setActive(currentGrid(), true);
  forward(currentGrid(), TweenProperty::Position);
  forward(missionLabel, TweenProperty::Alpha);
}

// Mirrors waitaOnPlayButton: the tweens run back first, and the panel is switched off only after a
// second, since switching it off at once would cut the movement from view. The logo and button
// return last.
engine::Routine MenuController::waitaOnBackToMenuButton() {
  reverse(levelsPanel, TweenProperty::Position);
  reverse(levelsBG, TweenProperty::Alpha);
  reverse(currentGrid(), TweenProperty::Position);
  co_await engine::WaitForSeconds(1.0);
  setActive(levelsPanel, false);
  setActive(currentGrid(), true);
  showLogoAndPlay();
}

// Sends the grid away, and only after 0.8 seconds hides it and brings in the levels panel.
// currentGrid is asked again after the wait, so the grid hidden is that of the stage selected at
// that moment.
engine::Routine MenuController::waitOnBackToLevels() {
  reverse(currentGrid(), TweenProperty::Position);
  co_await engine::WaitForSeconds(0.8);
  setActive(currentGrid(), false);
  setActive(levelsPanel, true);
  forward(levelsPanel, TweenProperty::Position);
}

// The second half of levelmethod: the wait lets the old grid move out before the new one moves in.
// The grid is looked up after the wait, by which time currentActiveMissionsPanel holds the new
// stage.
engine::Routine MenuController::activeMissionsPanel() {
  co_await engine::WaitForSeconds(0.8);
  forward(currentGrid(), TweenProperty::Position);
}

// --- the stage strip ---------------------------------------------------------------

void MenuController::levelmethod() {
  clickSound();
  int stage = 0;
  if (isNotFromNextPreviousButtons) {
    // The flag is consumed here, so the next direct click reads its own button number again.
    isNotFromNextPreviousButtons = false;
    stage = currentLevelClicked;
  } else {
    const std::optional<int> clicked = stage::clickedNumber();
    // A click without a number changes nothing: the grid and both stage fields keep their values.
    if (!clicked) return;
    stage = currentLevelClicked = *clicked;
  }
  // Has to run before the assignment below, because currentGrid still finds the old grid here.
  // Selecting the stage already shown skips the way out and only plays the way in.
  if (stage != currentActiveMissionsPanel) reverse(currentGrid(), TweenProperty::Position);
  currentActiveMissionsPanel = stage;
  startRoutine("activeMissionsPanel", activeMissionsPanel());
}

// Moves the strip to the stage's position and then selects the stage through levelmethod. The flag
// and currentLevelClicked must be set before that call, or levelmethod would look for a number on
// the arrow button.
void MenuController::stepStrip(int stage, float targetX) {
  if (engine::ui::ScrollSpring* spring = levelsScrollView ? levelsScrollView->spring() : nullptr) {
    spring->target.x = targetX;
    spring->setEnabled(true);
  }
  isNotFromNextPreviousButtons = true;
  currentLevelClicked = stage;
  levelmethod();
}

namespace {
// A closed range around a strip position, so a float target is recognised without an exact
// comparison: -727 to -723 accepts -725.
struct Window {
  float low, high;
  bool holds(float x) const { return x >= low && x <= high; }
};
}  // namespace

// Works out the present stage and steps one further. The first two stages are recognised by the
// spring's target, the later ones by currentLevelClicked. At stage 7 no branch applies and the
// strip stays. Without a spring nothing is selected.
void MenuController::nextMethod() {
  clickSound();
  const engine::ui::ScrollSpring* spring = levelsScrollView ? levelsScrollView->spring() : nullptr;
  if (!spring) return;
  // This is the target of the slide, not the present scroll position, so a click while the strip
  // is still moving counts from where it is heading.
  const float x = spring->target.x;
  // From stage 1 the target is -242, which this range accepts, so the strip goes to -725. The next
  // click matches -727 to -723 and goes to -1210 with currentLevelClicked = 3, from where the
  // stage tests take over.
  if (Window{-244, -240}.holds(x)) stepStrip(2, -725);
  else if (Window{-727, -723}.holds(x)) stepStrip(3, -1210);
  else if (currentLevelClicked == 3) stepStrip(4, -1670);
  else if (currentLevelClicked == 4) stepStrip(5, -2130);
  else if (currentLevelClicked == 5) stepStrip(6, -2590);
  else if (currentLevelClicked == 6) stepStrip(7, -3050);
}

// Recognises the present stage by the spring's target alone, and the first matching range decides.
// At stage 1 the target -242 fits none, so the arrow does nothing.
void MenuController::previousMethod() {
  clickSound();
  const engine::ui::ScrollSpring* spring = levelsScrollView ? levelsScrollView->spring() : nullptr;
  if (!spring) return;
  const float x = spring->target.x;
  // From stage 4 the target is -1670: the first three ranges refuse it, -1680 to -1660 accepts it,
  // and the strip goes to stage 3. Some targets lie exactly on a limit, such as -2590, -3050 and
  // the -2120 set on the way back to stage 5, so the limits must stay inclusive.
  if (Window{-1697, -1693}.holds(x)) stepStrip(3, -1210);
  else if (Window{-1212, -1208}.holds(x)) stepStrip(2, -725);
  else if (Window{-727, -723}.holds(x)) stepStrip(1, -242);
  else if (Window{-1680, -1660}.holds(x)) stepStrip(3, -1210);
  else if (Window{-2140, -2120}.holds(x)) stepStrip(4, -1670);
  else if (Window{-2590, -2570}.holds(x)) stepStrip(5, -2120);
  else if (Window{-3070, -3050}.holds(x)) stepStrip(6, -2590);
}

// --- the level choice ------------------------------------------------------------

void MenuController::levelMissionsMethod01() { chooseLevel(1); }
void MenuController::levelMissionsMethod02() { chooseLevel(2); }
void MenuController::levelMissionsMethod03() { chooseLevel(3); }
void MenuController::levelMissionsMethod04() { chooseLevel(4); }
void MenuController::levelMissionsMethod05() { chooseLevel(5); }
void MenuController::levelMissionsMethod06() { chooseLevel(6); }
void MenuController::levelMissionsMethod07() { chooseLevel(7); }

// The seven operations above differ only in the stage they pass; the level comes from the name of
// the clicked button. The choice is written to the preferences before the routine starts, so it is
// in place when the new scene loads.
void MenuController::chooseLevel(int stage) {
  clickSound();
  const std::optional<int> level = stage::clickedNumber();
  // The empty case is tested first, so *level is read only when there is a number. With 3 levels
  // open, level 3 passes (3 < 3 is false) and level 4 is refused; the click sound has played
  // either way.
  if (!level || engine::Prefs::getInt(keys::stageUnlockedLevelsKey(stage), 0) < *level) return;
  if (stage == 4) engine::log::info("check");
  keys::write(keys::currentLevel, *level);
  // All seven flags are rewritten so that exactly one is 1. Choosing stage 4 also clears the flag
  // left by an earlier choice of another stage.
  for (int s = 1; s <= kStages; ++s) engine::Prefs::setInt(keys::isFromStageKey(s), s == stage ? 1 : 0);
  startRoutine("callTheScene", callTheScene());
}

// Lets the panels move out for a second, hides them, and only then starts the load.
engine::Routine MenuController::callTheScene() {
  reverse(levelsPanel, TweenProperty::Position);
  reverse(levelsBG, TweenProperty::Alpha);
  reverse(currentGrid(), TweenProperty::Position);
  co_await engine::WaitForSeconds(1.0);
  setActive(levelsPanel, false);
  setActive(menuPanel, false);
  const auto load = world().loadSceneAsync(levelToLoad);
  // Polled: this routine ends inside the swap the load makes (see WaitUntil).
  while (!load->isDone() && !load->failed()) co_await engine::NextFrame{};
  if (load->failed()) engine::log::error("MenuController: cannot load \"", levelToLoad, "\": ", load->error());
}

// --- the camera rig and run-time tweens ---------------------------------------------

void MenuController::backToRegionMethod() {
  clickSound();
  tweenPanel(4000, 2000);
}

// Slides the rig along x with a tween made for this one run. backToRegionMethod, for example,
// moves it from 4000 to 2000 in one second, even when game time is paused.
void MenuController::tweenPanel(float fromX, float toX) {
  if (!cameraUI) return;
  auto& slide = cameraUI->addComponent<engine::ui::Tween>();
  slide.property = TweenProperty::Position;
  slide.from = {fromX, 0};
  slide.to = {toX, 0};
  slide.duration = kCameraSlideSeconds;
  slide.ignoreTimeScale = true;
  slide.PlayForward();
  // The delayed removal matches the duration, so the tween goes once the slide is over and
  // repeated slides don't pile up components on the rig.
  world().destroy(slide, kCameraSlideSeconds);
}

// Fades an object with a temporary tween and then sets its active state to the last argument. In
// this function and the next, that parameter hides the engine::setActive helper.
void MenuController::tweenAlpha(engine::GameObject& object, float fromValue, float toValue, bool setActive) {
  auto& fade = object.addComponent<engine::ui::Tween>();
  fade.property = TweenProperty::Alpha;
  fade.from = {fromValue, fromValue};
  fade.to = {toValue, toValue};
  fade.duration = kCameraSlideSeconds;
  fade.ignoreTimeScale = true;
  fade.PlayForward();
  startRoutine(waitAndDeactivate(engine::Ref<engine::GameObject>(&object), setActive));
}

engine::Routine MenuController::waitAndDeactivate(engine::Ref<engine::GameObject> object, bool setActive) {
  co_await engine::WaitForSeconds(1.0);
  // The object can be destroyed during the wait, which is why the routine holds a Ref and tests it
  // before touching the tween or the object.
  if (!object) co_return;
  if (engine::ui::Tween* fade = stage::tweenOf(object, TweenProperty::Alpha)) world().destroy(*fade);
  object->setActive(setActive);
}

// --- the connectivity probe -------------------------------------------------------

engine::Routine MenuController::CheckForConnection() {
  ping_ = std::make_unique<engine::net::Ping>(links::address("pingAddress"));
  const double started = engine::Time::time();
  while (engine::Time::time() - started < kProbeSeconds) co_await engine::WaitForSeconds(kProbePollSeconds);
  engine::log::info(ping_->isDone() ? "Connected!" : "Not Connected!");
  ping_.reset();
}
