#pragma once
// Audio: clips loaded from WAV files, sources on objects, one listener.
// The mixing backend is chosen once per run: the null backend (headless
// runs and tests; it keeps every source's state but makes no sound) or a
// device backend. With no device at all the game runs silent and says so
// once in the log.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace engine {

// A sound by asset path (assets/sounds/...). Loaded on first play.
struct AudioClip {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component)
  AudioClip clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed factor

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void play();                              // restarts `clip`
  void playOneShot(const AudioClip& clip, float volumeScale = 1);  // over what plays
  void stop();
  bool isPlaying() const;

  // What this source was asked to play, newest last (the clip of play() and
  // of each one-shot): tests and the headless log read it.
  const std::vector<std::string>& playedClips() const { return played_; }

  void* backendHandle = nullptr;  // engine internal

 private:
  std::vector<std::string> played_;
  double playingUntil_ = -1;  // real time; <0 stopped, +inf looping
};

class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener, Component)
};

namespace Audio {
// Pauses or resumes every source (the window losing focus, say).
void setPaused(bool paused);
bool paused();
// Length of a clip in seconds, 0 when it cannot be read.
float clipLength(const AudioClip& clip);
}  // namespace Audio

}  // namespace engine
