#pragma once
// Audio: clips loaded from WAV files, sources on objects, one listener.
// The mixing backend is chosen once per run: the null backend (headless
// runs and tests; it keeps every source's state but makes no sound) or a
// device backend. With no device at all the game runs silent and says so
// once in the log.
//
// Source state runs on the audio clock: real time (not scaled, so time
// scale 0 does not stop sounds), held while Audio::setPaused(true).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace engine {

// A sound by asset path ("sounds/shot.wav", under assets/), written in scene
// files as that string (see audio_clip_codec.h). Its header is read on
// first play; a file that is missing or cannot be read has length 0 and
// gets one warning.
struct AudioClip {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// What a sound is, for the player's volume of each kind (Audio::setChannelVolume).
enum class AudioChannel { Effects, Music, Voice, Count };  // scene files: "Effects", "Music", "Voice"

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component)
  AudioClip clip;
  AudioChannel channel = AudioChannel::Effects;  // of play() and of one-shots that name none
  bool loop = false;         // read by play()
  bool mute = false;         // a muted source still plays (its state runs), silently
  bool playOnAwake = false;  // plays `clip` when first active (Start)
  float volume = 1;          // 0..1
  float pitch = 1;           // playback speed factor, read by play(); 0 holds the clip until stop()

  void Start() override;
  void OnDisable() override;  // stops it
  void OnDestroy() override;

  // Restarts `clip` from its beginning: playing for its length / pitch, or
  // until stop() when looping. Refused with a warning while the source is
  // not active and enabled, or has no clip.
  void play();
  // Plays `clip` once over what plays, without touching isPlaying(), at
  // the volume of the source's channel or of `channel`.
  void playOneShot(const AudioClip& clip, float volumeScale = 1);
  void playOneShot(const AudioClip& clip, AudioChannel channel, float volumeScale = 1);
  void stop();
  bool isPlaying() const;  // the clip of play() only

  // What this source was asked to play, newest last (the clip of play() and
  // of each one-shot), the last kPlayedClipsKept of them: tests and the
  // headless log read it.
  static constexpr std::size_t kPlayedClipsKept = 256;
  const std::vector<std::string>& playedClips() const { return played_; }

  void* backendHandle = nullptr;  // engine internal

 private:
  void remember(const std::string& path);

  std::vector<std::string> played_;
  double playingUntil_ = -1;  // audio clock; <0 stopped, +inf looping
};

// The ears of the scene: a component with no fields. One is expected; with
// more than one enabled the first enabled hears, and a warning says so.
class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener, Component)
  void OnEnable() override;
  void OnDisable() override;
};

namespace Audio {
// Pauses or resumes every source (the window losing focus, say): a paused
// source keeps its remaining time and stays isPlaying().
void setPaused(bool paused);
bool paused();
// The player's volume of a channel, 0..1 (1 until set; NaN sets 0): it
// scales every source of the channel, those that play now included.
void setChannelVolume(AudioChannel channel, float volume);
float channelVolume(AudioChannel channel);
// Length of a clip in seconds at pitch 1, 0 when it cannot be read.
float clipLength(const AudioClip& clip);
// Worlds made after this call mix into the sound device (true; the game
// with a window) or into the null backend (false, the default: headless
// runs and tests). With no device the world runs silent, said once in the
// log. Sounds are not placed in space: every source plays at the listener.
void useSoundDevice(bool on);
}  // namespace Audio

}  // namespace engine
