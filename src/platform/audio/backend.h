#pragma once
// What turns the audio service's sources into sound. The service keeps all
// the state the game reads (what plays, until when, paused); a backend only
// mixes. The null backend mixes nothing; a device backend keeps its voice
// for a source in AudioSource::backendHandle. Audio service internal.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
}

namespace engine::audio {

// A clip as the service knows it. seconds is 0 for a file that cannot be read.
struct ClipInfo {
  std::string path;             // as the game names it, under assets/
  std::filesystem::path file;   // where it was read from
  double seconds = 0;
};

struct VoiceSettings {
  float volume = 1;  // 0..1, already scaled for one-shots
  float oneShotScale = 1;  // a one-shot's own scale, already in volume (a device backend follows later volume changes with it)
  float pitch = 1;
  bool loop = false;
  bool mute = false;  // plays on silently
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Restarts the source's own voice with `clip`.
  virtual void play(AudioSource& source, const ClipInfo& clip, const VoiceSettings& settings) = 0;
  // Plays `clip` once over whatever the source plays.
  virtual void playOneShot(AudioSource& source, const ClipInfo& clip, const VoiceSettings& settings) = 0;
  virtual void stop(AudioSource& source) = 0;
  // The source is going away: free its voice.
  virtual void release(AudioSource& source) = 0;
  virtual void setPaused(bool paused) = 0;
  // Once per frame: follow the sources' volume and mute, drop voices that
  // have finished.
  virtual void update() {}
};

std::unique_ptr<Backend> makeNullBackend();
// The sound device through OpenAL, or null (with a warning) when no
// device opens.
std::unique_ptr<Backend> makeOpenAlBackend();

}  // namespace engine::audio
