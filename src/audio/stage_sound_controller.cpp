/*
 * Keeps the stage menus' music, clicks, mute state and volume in step with the stored keys. Awake
 * picks the audio sources; Start, once it has won the single-instance claim, starts the music and
 * then applies the stored state to the object's sources. Afterwards soundMethod and
 * soundSliderMethod store a change and apply it at once, while GameController asks for clicks and
 * for the end of the menu music by operation name.
 */
#include "audio/stage_sound_controller.h"

#include <algorithm>

#include "audio/channel_volumes.h"
#include "core/keys.h"
#include "core/single_instance.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/device/device.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

// GameController sends changeBGClipforGamePlay and playButtonsSound as strings and requires no
// receiver, so a name changed here alone would silently do nothing there.
ENGINE_REFLECT(SoundController) {
  r.field("soundSprite", &SoundController::soundSprite);
  r.field("bgSoundSource", &SoundController::bgSoundSource);
  r.field("buttonSource", &SoundController::buttonSource);
  r.field("menuBGClip", &SoundController::menuBGClip);
  r.field("buttonClip", &SoundController::buttonClip);
  r.field("startButtonBulletClip", &SoundController::startButtonBulletClip);
  r.field("enemyFireClip", &SoundController::enemyFireClip);
  r.field("toggleSoundOn", &SoundController::toggleSoundOn);
  r.field("check", &SoundController::check);
  r.field("soundSlider", &SoundController::soundSlider);
  r.op("turnAudioSourcesOn", &SoundController::turnAudioSourcesOn);
  r.op("turnAudioSourcesOff", &SoundController::turnAudioSourcesOff);
  r.op("setSoundVolume", &SoundController::setSoundVolume);
  r.op("soundMethod", &SoundController::soundMethod);
  r.op("soundSliderMethod", &SoundController::soundSliderMethod);
  r.op("changeBGClipforGamePlay", &SoundController::changeBGClipforGamePlay);
  r.op("changeBGClipforMenus", &SoundController::changeBGClipforMenus);
  r.op("playButtonsSound", &SoundController::playButtonsSound);
  r.op("playButtonBulletSound", &SoundController::playButtonBulletSound);
  r.op("playEnemyFireSound", &SoundController::playEnemyFireSound);
}

namespace {

// Sets the whole local position, so y and z become 0 too; an object that is not found is passed
// over.
void placeIfPresent(const char* objectName, float x) {
  if (engine::GameObject* o = engine::GameObject::find(objectName)) o->transform().setLocalPosition({x, 0, 0});
}

}  // namespace

void SoundController::Awake() {
  const auto sources = gameObject().getComponents<engine::AudioSource>();
  if (!bgSoundSource && sources.size() > 0) bgSoundSource = sources[0];
  // With a single source and none assigned by the scene, buttonSource stays empty and the click
  // methods return without a sound.
  if (!buttonSource && sources.size() > 1) buttonSource = sources[1];
  if (bgSoundSource) bgSoundSource->channel = engine::AudioChannel::Music;
  applyChannelVolumes();
}

void SoundController::Start() {
  // A battle restarted from its own scene brings a second controller: the
  // first one keeps playing and the copy leaves, so no two persist.
  if (!claimSingleInstance(live_, *this)) return;
  engine::Device::setKeepScreenOn(true);
  // startMenuMusic sets both volumes to 1, so restoreVolume has to follow it or the stored volume
  // would be lost.
  startMenuMusic();
  restoreSoundState();
  restoreVolume();
}

void SoundController::startMenuMusic() {
  if (bgSoundSource) {
    bgSoundSource->clip = menuBGClip;
    bgSoundSource->loop = true;
    bgSoundSource->volume = 1;
    bgSoundSource->play();
  }
  if (buttonSource) {
    buttonSource->clip = buttonClip;
    buttonSource->volume = 1;
  }
}

// An absent key counts as on and is written as 1, so the next start finds a stored state. A stored
// 0 mutes the sources, moves the images and sets toggleSoundOn to true, so that the next press
// turns the sound on.
void SoundController::restoreSoundState() {
  const bool firstStart = !keys::present(keys::enableSound.name);
  const bool on = firstStart || keys::read(keys::enableSound) == 1;
  keys::write(keys::enableSound, on ? 1 : 0);
  setMuted(!on);
  // A first start moves neither image: the scene's layout stands.
  if (!firstStart) showToggle(on);
  toggleSoundOn = !on;
}

void SoundController::restoreVolume() {
  const float v = keys::read(keys::SoundVolume);  // absent reads full volume
  keys::write(keys::SoundVolume, v);
  // Set without a notification, so restoring the slider does not pass for a change made by the
  // player.
  if (soundSlider) soundSlider->setValueWithoutNotify(v);
  setSoundVolume();
}

void SoundController::setMuted(bool muted) {
  // Mute is separate from volume, so turning the sound back on needs no volume restored.
  for (engine::AudioSource* source : gameObject().getComponents<engine::AudioSource>()) source->mute = muted;
}

void SoundController::showToggle(bool soundOn) {
  placeIfPresent("SoundOn", soundOn ? 0 : kOffScreenX);
  placeIfPresent("SoundOff", soundOn ? kOffScreenX : 0);
}

void SoundController::turnAudioSourcesOn() { setMuted(false); }
void SoundController::turnAudioSourcesOff() { setMuted(true); }

void SoundController::setSoundVolume() {
  const float v = keys::read(keys::SoundVolume);
  for (engine::AudioSource* source : gameObject().getComponents<engine::AudioSource>()) source->volume = v;
}

// toggleSoundOn holds what this press does, not the present state. With the sound on it is false:
// the press stores 0, mutes the sources, brings SoundOff into place and leaves true for the next
// press.
void SoundController::soundMethod() {
  const bool on = toggleSoundOn;
  keys::write(keys::enableSound, on ? 1 : 0);
  check = on;
  setMuted(!on);
  showToggle(on);
  toggleSoundOn = !on;
}

// A slider with another range still stores a volume of 0..1.
void SoundController::soundSliderMethod() {
  // A slider value of 5 is stored as 1 and one of -2 as 0. setSoundVolume then reads the key back,
  // so without a slider the stored volume is simply applied again.
  if (soundSlider) keys::write(keys::SoundVolume, std::clamp(soundSlider->value(), 0.0f, 1.0f));
  setSoundVolume();
}

void SoundController::changeBGClipforGamePlay() {
  if (bgSoundSource) bgSoundSource->stop();
}

void SoundController::changeBGClipforMenus() {
  if (!bgSoundSource) return;
  bgSoundSource->stop();
  bgSoundSource->clip = menuBGClip;
  bgSoundSource->play();
}

void SoundController::playButtonsSound() {
  if (!buttonSource) return;
  // playEnemyFireSound leaves this shared source at 0.5, so a click has to raise it to 1 again.
  buttonSource->volume = 1;
  buttonSource->clip = buttonClip;
  buttonSource->playOneShot(buttonClip);
}

void SoundController::playButtonBulletSound() { playButtonsSound(); }

void SoundController::playEnemyFireSound() {
  if (!buttonSource) return;
  buttonSource->volume = kEnemyFireVolume;
  buttonSource->clip = buttonClip;
  buttonSource->playOneShot(enemyFireClip);
}
