#pragma once
// Text_Handler and Buttons_Handler: a label, or a button's caption, that
// shows the text of "key_" + its member's name in the current language,
// with the theme's font (and, for a button, background) of its indices.
// Each listens to UI_Theme's refresh while it is enabled.

#include <string>

#include "platform/scene/component.h"

// The scene stores the number; new texts are added at the end only.
enum class Text_Name {
  congratsh, congratsd, failh, faild, gcompleted, gfailed, gpaused, missions, levels, inapp, store, setting,
  music, sound, sensitivity, exith, exitd, hotgames, daily, day, pleaseWait, skip, clearDes, failedDes, tips,
  // texts of this game's own screens
  language, chooseMission, chooseLevel, reward, medkits, armour, noPurchases, moreGames,
  // the controls and accessibility screen
  controls, joysticks, fixedStick, stickSize, deadZone, touchLook, stickLook, invertLook, aimHelp, autoFire,
  aimAssist, volumes, musicVolume, effectsVolume, voiceVolume, reducedMotion, accessibility, colourBlind, damageArcs, hitMarkers,
  subtitles, leftHanded, bindings, bindMove, bindLook, bindFire, bindGrenade, bindReload, bindPause, bindBack,
  // the battle HUD, the stage flow's screens and the menus' names
  loading, tutorialNext, tutorialFire, stickHint, stages, stageTip, chooseStage, stage1, stage2, stage3, stage4,
  stage5, stage6, stage7, miniMap, on, off, stageStore, owned, bought, medicalPacks, pointsToSpend, points,
  pointsHow, notEnoughPoints, moreBattlesWeapon, moreBattlesPack, credits, creditsBody, quitGame, packSmall,
  packField, packSurgeon, score, newHighScore, scoreMilestone, levelMilestone, mission1, mission2, mission3,
  mission4, mission5, freeCoins, weaponM4, weaponShotgun, weaponSniper, weaponPistol, packHandful, packPouch,
  packBag, packChest, packCrate, packVault, tagline, Count
};

enum class Buttons_Name {
  none, play, more, rate, free, setting, medikit, weapons, back, yes, no, video, home, resume, restart, store,
  testBrix, next,
  // buttons of this game's own screens
  exit, missions, fight, ok, cancel, watch, close, signIn, achievements, leaderboard, postScore, removeAds, daily,
  openLevel, armour, buyCoins, stages,
  // the controls and accessibility screen
  controls, hudLayout,
  // the battle HUD and the stage flow's screens
  reload, skip, mainMenu, credits, getPoints, developer,
  // the HUD layout editor
  hudMirror, hudReset, hudSmaller, hudBigger, hudFainter, hudBolder, hudDone,
  // the tutorial's own "Next", which moves on a panel rather than to a level
  nextStep, Count
};

class Text_Handler : public engine::Component {
  ENGINE_COMPONENT(Text_Handler, engine::Component)

  Text_Name txt_Name = Text_Name::congratsh;
  int ref_font_ID = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void Update_language_Theme_Meta();
  void check_Exception();
  // "key_" + the member's name.
  static std::string keyOf(Text_Name name);
};

class Buttons_Handler : public engine::Component {
  ENGINE_COMPONENT(Buttons_Handler, engine::Component)

  Buttons_Name btn_Name = Buttons_Name::none;
  int ref_font_ID = 0;
  int ref_bg_ID = 0;

  void OnEnable() override;
  void OnDisable() override;

  void Update_language_Theme_Meta();
  void check_Exception();
  static std::string keyOf(Buttons_Name name);
};
