/*
 * Plays effects and voices as one-shots over the music, reading the stored setting at the moment
 * of the call. Awake must come first: it finds the object's own source, claims the single instance
 * and only then hooks into the hub and SoundRelay. Effects go through playEffect and the voice
 * lists through playNextOf, which also announces the clip for the subtitles.
 */
#include "audio/sound_controller.h"

#include "audio/channel_volumes.h"
#include "audio/voice_lines.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/single_instance.h"
#include "core/sound_relay.h"
#include "platform/scene/game_object.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Sound_Controller) {
  r.field("ButtonSound", &Sound_Controller::ButtonSound);
  r.field("civilianIntraction_Sound", &Sound_Controller::civilianIntraction_Sound);
  r.field("VoiceOvers", &Sound_Controller::VoiceOvers);
  r.field("DeathVoiceOvers", &Sound_Controller::DeathVoiceOvers);
  r.field("gameComplete", &Sound_Controller::gameComplete);
  r.field("gameFailed", &Sound_Controller::gameFailed);
  r.field("ref_Voice_audio", &Sound_Controller::ref_Voice_audio);
  r.field("ref_Dog_Voice", &Sound_Controller::ref_Dog_Voice);
  r.op("_BtnSound", &Sound_Controller::_BtnSound);
  r.op("Play_backGroundMusic", &Sound_Controller::Play_backGroundMusic);
  r.op("playVoiceOvers", &Sound_Controller::playVoiceOvers);
  r.op("playDeathVoice", &Sound_Controller::playDeathVoice);
  r.op("playDogVoice", &Sound_Controller::playDogVoice);
  r.op("playGameComplete", &Sound_Controller::playGameComplete);
  r.op("playGameFailed", &Sound_Controller::playGameFailed);
  r.op("play_Intraction_Sound", &Sound_Controller::play_Intraction_Sound);
}

void Sound_Controller::Awake() {
  ref_AudioSourceBG = gameObject().getComponent<engine::AudioSource>();
  ref_audio = ref_AudioSourceBG;
  // A copy that fails the claim stops here, so the hub and SoundRelay keep pointing at one
  // instance and a button click sounds once.
  if (!claimSingleInstance(_instance, *this)) return;
  // One source plays the music and the effects over it: its own clip is the
  // music, each one-shot names its channel.
  if (ref_AudioSourceBG) ref_AudioSourceBG->channel = engine::AudioChannel::Music;
  applyChannelVolumes();
  Game_Controller::Instance().ref_soundController = this;
  SoundRelay::buttonClick.add(this, &Sound_Controller::_BtnSound);
  SoundRelay::musicSet.add(this, &Sound_Controller::musicSet);
}

// Turning on goes through Play_backGroundMusic, which reads the stored music setting again, so the
// setting has to be stored before this event is raised. Turning off stops the source without
// asking.
void Sound_Controller::musicSet(bool on) {
  if (on) Play_backGroundMusic();
  else if (ref_AudioSourceBG) ref_AudioSourceBG->stop();
}

// Read at every call, never kept: the settings screen may change it.
bool Sound_Controller::soundOn() const { return Constants::_instance && Constants::_instance->_Get_Sound_Status(); }

// Without a Constants instance soundOn is false, so effects stay silent until one exists.
void Sound_Controller::playEffect(const engine::AudioClip& clip) {
  if (!soundOn() || !ref_audio || clip.empty()) return;
  ref_audio->playOneShot(clip, engine::AudioChannel::Effects);
}

// The caller's index advances only when a clip is played, so lines asked for while the sound is
// off are not skipped. With three clips the calls play 0, 1, 2 and then 0 again; an index outside
// the list restarts at 0.
void Sound_Controller::playNextOf(const std::vector<engine::AudioClip>& clips, int& index, engine::AudioSource* source) {
  if (!soundOn() || !source || clips.empty()) return;
  if (index < 0 || index >= static_cast<int>(clips.size())) index = 0;
  const engine::AudioClip& clip = clips[static_cast<std::size_t>(index)];
  source->playOneShot(clip, engine::AudioChannel::Voice);
  index = (index + 1) % static_cast<int>(clips.size());
  VoiceLines::spoken.raise(clip.path);
}

void Sound_Controller::_BtnSound() { playEffect(ButtonSound); }

void Sound_Controller::Play_backGroundMusic() {
  if (!Constants::_instance || !Constants::_instance->_Get_Music_Status() || !ref_AudioSourceBG) return;
  ref_AudioSourceBG->play();
}

void Sound_Controller::playVoiceOvers() { playNextOf(VoiceOvers, voiceIndex, ref_Voice_audio.get()); }
void Sound_Controller::playDeathVoice() { playNextOf(DeathVoiceOvers, death_voiceIndex, ref_audio.get()); }
// A single clip needs no index, but the guards and the subtitle event are those of playNextOf.
void Sound_Controller::playDogVoice() {
  if (!soundOn() || !ref_audio || ref_Dog_Voice.empty()) return;
  ref_audio->playOneShot(ref_Dog_Voice, engine::AudioChannel::Voice);
  VoiceLines::spoken.raise(ref_Dog_Voice.path);
}
void Sound_Controller::playGameComplete() { playEffect(gameComplete); }
void Sound_Controller::playGameFailed() { playEffect(gameFailed); }
void Sound_Controller::play_Intraction_Sound() { playEffect(civilianIntraction_Sound); }
