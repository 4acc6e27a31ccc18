#pragma once
// Sounds of the screen-stack menus and the battle: button click, music,
// voice-overs, kill voices, jingles. One instance for the whole run; every
// caller reaches it through the hub's ref_soundController, and core, below
// it, through SoundRelay. Each sound plays
// only while the stored sound setting is on (music: the music setting), on
// the player's channel volume of its kind.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

class Sound_Controller : public engine::Component {
  ENGINE_COMPONENT(Sound_Controller, engine::Component)

  engine::Ref<engine::AudioSource> ref_AudioSourceBG;  // the object's own source: music
  engine::AudioClip ButtonSound;
  engine::AudioClip civilianIntraction_Sound;
  std::vector<engine::AudioClip> VoiceOvers;
  std::vector<engine::AudioClip> DeathVoiceOvers;
  engine::AudioClip gameComplete;
  engine::AudioClip gameFailed;
  engine::Ref<engine::AudioSource> ref_audio;  // the same source: one-shot effects
  engine::Ref<engine::AudioSource> ref_Voice_audio;
  engine::AudioClip ref_Dog_Voice;
  static inline engine::Ref<Sound_Controller> _instance;
  int voiceIndex = 0;
  int death_voiceIndex = 0;

  void Awake() override;

  void _BtnSound();
  void Play_backGroundMusic();
  void playVoiceOvers();
  void playDeathVoice();
  void playDogVoice();
  void playGameComplete();
  void playGameFailed();
  void play_Intraction_Sound();

 private:
  void musicSet(bool on);  // from SoundRelay
  bool soundOn() const;
  void playEffect(const engine::AudioClip& clip);
  // Plays clips[index] and moves on; a voice, so it raises VoiceLines::spoken.
  void playNextOf(const std::vector<engine::AudioClip>& clips, int& index, engine::AudioSource* source);
};
