#pragma once
// Sounds of the stage menus and their battles: the menu music, the button
// click and a mute toggle shown by the scene objects "SoundOn" and
// "SoundOff", with the volume stored under "SoundVolume" and the on/off
// state under "enableSound". Other components reach it by finding the
// scene object named "SoundController". Its object persists across scene
// loads; a copy that a later scene brings while one lives removes itself.

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"
#include "platform/ui/slider.h"

class SoundController : public engine::Component {
  ENGINE_COMPONENT(SoundController, engine::Component)

  engine::SpriteAsset soundSprite;                 // unused
  // Left empty by the scene: the object's first and second audio source.
  engine::Ref<engine::AudioSource> bgSoundSource;  // the menu music
  engine::Ref<engine::AudioSource> buttonSource;   // clicks and effects
  engine::AudioClip menuBGClip;                    // looped
  engine::AudioClip buttonClip;
  engine::AudioClip startButtonBulletClip;  // unused
  engine::AudioClip enemyFireClip;
  bool toggleSoundOn = false;  // what the next press of the toggle does: true turns the sound on
  bool check = true;           // true while the sound is on
  engine::Ref<engine::ui::Slider> soundSlider;  // the volume, 0..1

  static constexpr float kOffScreenX = -3000;  // a toggle image moved here in its parent's space is hidden
  static constexpr float kEnemyFireVolume = 0.5f;

  void Awake() override;
  void Start() override;

  void turnAudioSourcesOn();
  void turnAudioSourcesOff();
  void setSoundVolume();
  void soundMethod();
  void soundSliderMethod();
  void changeBGClipforGamePlay();
  void changeBGClipforMenus();
  void playButtonsSound();
  void playButtonBulletSound();
  void playEnemyFireSound();

 private:
  void startMenuMusic();
  void restoreSoundState();
  void restoreVolume();
  void setMuted(bool muted);
  void showToggle(bool soundOn);

  static inline engine::Ref<SoundController> live_;
};
