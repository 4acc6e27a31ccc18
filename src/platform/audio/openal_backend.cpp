// The sound device through OpenAL Soft. Each AudioSource gets one AL source
// for play() and one more per one-shot that is still sounding; clips are
// loaded into AL buffers once, on first play. Every source plays relative
// to the listener at its position, so nothing is attenuated or panned.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/backend.h"
#include "platform/audio/wav.h"
#include "platform/log/log.h"

namespace engine::audio {
namespace {

constexpr ALuint kNoBuffer = 0;
constexpr float kHeldPitch = 1e-3f;  // AL refuses 0: a pitch of 0 holds the clip almost still

// What one AudioSource sounds through.
struct Voices {
  // Tells update() when the source is gone, and gives it the live volume, mute and channel.
  Ref<AudioSource> owner;
  ALuint main = 0;  // 0 until the first play()
  struct Shot {
    ALuint source;
    float scale;  // the one-shot's own volume scale
  };
  std::vector<Shot> shots;
};

// The source's own volume is clamped before scaling: volume 1.5 with scale 0.4 gives 0.4. A muted
// voice gets gain 0 but keeps running, so unmuting joins the clip where it would have been.
float gainOf(const AudioSource& s, float scale) { return s.mute ? 0 : std::clamp(s.volume, 0.0f, 1.0f) * scale; }
// Takes the size of the pitch as playDuration() does, so -2 sounds at speed 2.
float pitchOf(float pitch) { return std::max(std::abs(pitch), kHeldPitch); }

bool isState(ALuint source, ALint wanted) {
  // Preset because AL leaves the variable alone when the query fails; the source then counts as
  // neither playing, paused nor stopped.
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == wanted;
}

class OpenAlBackend : public Backend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenAlBackend() override {
    // Order matters: AL refuses to delete a buffer that a source still uses, a context should not
    // be current when it is destroyed, and the device can close only after its context is gone.
    for (auto& [key, v] : voices_) freeVoices(v);
    for (auto& [path, buffer] : buffers_)
      if (buffer != kNoBuffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "OpenAL"; }

  void play(AudioSource& source, const ClipInfo& clip, const VoiceSettings& settings) override {
    const ALuint buffer = bufferFor(clip);
    Voices& v = voicesOf(source);
    if (v.main == 0) v.main = newSource();
    // AL refuses a new buffer on a source that is playing or paused. Stopping ahead of the check
    // below also means that a clip without a buffer still silences the previous one.
    alSourceStop(v.main);
    if (buffer == kNoBuffer || v.main == 0) return;
    alSourcei(v.main, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.main, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    start(v.main, settings);
  }

  void playOneShot(AudioSource& source, const ClipInfo& clip, const VoiceSettings& settings) override {
    const ALuint buffer = bufferFor(clip);
    if (buffer == kNoBuffer) return;
    // Each shot has a source of its own, so shots overlap each other and the main voice.
    const ALuint shot = newSource();
    if (shot == 0) return;
    alSourcei(shot, AL_BUFFER, static_cast<ALint>(buffer));
    voicesOf(source).shots.push_back({shot, settings.oneShotScale});
    start(shot, settings);
  }

  void stop(AudioSource& source) override {
    auto found = voices_.find(&source);
    if (found == voices_.end()) return;
    if (found->second.main) alSourceStop(found->second.main);
    // Shots are deleted because nothing would use them again; the main source is only stopped, and
    // the next play() reuses it.
    for (const Voices::Shot& s : found->second.shots) alDeleteSources(1, &s.source);
    found->second.shots.clear();
  }

  void release(AudioSource& source) override {
    auto found = voices_.find(&source);
    if (found == voices_.end()) return;
    freeVoices(found->second);
    voices_.erase(found);
  }

  void setPaused(bool paused) override {
    paused_ = paused;
    for (auto& [key, v] : voices_) {
      forEachSource(v, [paused](ALuint s) {
        // Only voices that were paused are resumed. alSourcePlay on a stopped one would start its
        // finished clip again from the beginning.
        if (paused && isState(s, AL_PLAYING)) alSourcePause(s);
        else if (!paused && isState(s, AL_PAUSED)) alSourcePlay(s);
      });
    }
  }

  void update() override {
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voices& v = it->second;
      // Covers a source that vanished without release(). The entry has to go, since its key is a
      // bare address that a new source could be given later.
      if (!v.owner) {
        freeVoices(v);
        it = voices_.erase(it);
        continue;
      }
      dropFinishedShots(v);
      if (v.main) alSourcef(v.main, AL_GAIN, gainOf(*v.owner, Audio::channelVolume(v.owner->channel)));
      // A shot's scale already holds its channel volume, so multiplying by channelVolume() here
      // would apply it twice.
      for (const Voices::Shot& s : v.shots) alSourcef(s.source, AL_GAIN, gainOf(*v.owner, s.scale));
      ++it;
    }
  }

 private:
  Voices& voicesOf(AudioSource& source) {
    Voices& v = voices_[&source];
    v.owner = Ref<AudioSource>(&source);
    return v;
  }

  ALuint newSource() {
    ALuint s = 0;
    // Clears any older error, so that the check below speaks of alGenSources alone.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      log::warningOnce("openal-sources", "audio: OpenAL has no more voices; sounds beyond them are dropped");
      return 0;
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
  }

  void start(ALuint s, const VoiceSettings& settings) {
    alSourcef(s, AL_GAIN, settings.mute ? 0 : std::clamp(settings.volume, 0.0f, 1.0f));
    alSourcef(s, AL_PITCH, pitchOf(settings.pitch));
    alSourcePlay(s);
    // A voice begun during a pause is played and then paused at once: that puts it in AL_PAUSED,
    // the state setPaused(false) looks for. Left unstarted it would stay in AL_INITIAL and not be
    // resumed.
    if (paused_) alSourcePause(s);
  }

  // Read once per clip; a file that cannot be used warns once and stays silent.
  ALuint bufferFor(const ClipInfo& clip) {
    auto found = buffers_.find(clip.path);
    if (found != buffers_.end()) return found->second;
    return buffers_[clip.path] = loadBuffer(clip);
  }

  static ALuint loadBuffer(const ClipInfo& clip) {
    const WavSamples wav = readWavSamples(clip.file);
    // Samples arrive as 16-bit whatever the width in the file, so the channel count alone picks
    // the AL format, and there are plain formats for one and two channels only.
    if (!wav.format || wav.samples.empty() || wav.format->channels > 2) {
      const std::string why = !wav.format ? wav.error : wav.samples.empty() ? "it holds no samples" : "it has more than two channels";
      log::warning("audio clip \"", clip.path, "\" cannot be played: ", why);
      return kNoBuffer;
    }
    ALuint buffer = kNoBuffer;
    alGetError();
    alGenBuffers(1, &buffer);
    // AL copies the data, so `wav` may go at the end of the function. The size is in bytes: one
    // second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
    alBufferData(buffer, wav.format->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, wav.samples.data(),
                 static_cast<ALsizei>(wav.samples.size() * sizeof(std::int16_t)), wav.format->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      log::warning("audio clip \"", clip.path, "\" was refused by OpenAL");
      alDeleteBuffers(1, &buffer);
      return kNoBuffer;
    }
    return buffer;
  }

  void dropFinishedShots(Voices& v) {
    // Tests for stopped, not for "not playing", so that shots held by a pause survive it.
    std::erase_if(v.shots, [](const Voices::Shot& s) {
      if (!isState(s.source, AL_STOPPED)) return false;
      alDeleteSources(1, &s.source);
      return true;
    });
  }

  template <class Fn> static void forEachSource(const Voices& v, Fn fn) {
    if (v.main) fn(v.main);
    for (const Voices::Shot& s : v.shots) fn(s.source);
  }

  // Leaves the map entry in place, empty; release() and update() erase it themselves.
  static void freeVoices(Voices& v) {
    forEachSource(v, [](ALuint s) { alDeleteSources(1, &s); });
    v.main = 0;
    v.shots.clear();
  }

  // Device and context belong to this object from construction on; the destructor closes them.
  ALCdevice* device_;
  ALCcontext* context_;
  bool paused_ = false;
  std::unordered_map<std::string, ALuint> buffers_;
  // The key serves for lookup only and is not dereferenced, as the source may be gone; access goes
  // through Voices::owner.
  std::unordered_map<const AudioSource*, Voices> voices_;
};

}  // namespace

std::unique_ptr<Backend> makeOpenAlBackend() {
  // OpenAL picks its driver once per process, so a device that cannot open
  // stays so for every later world: say it once per process, not per world.
  static log::OnceKeys processWarnings;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log::warningOnce(processWarnings, "openal-no-device", "audio: no sound device could be opened; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Until the backend is constructed nobody else owns these two, so each failing path frees what
  // it has opened. The null result sends makeBackend() to the null backend.
  if (!context || !alcMakeContextCurrent(context)) {
    log::warningOnce(processWarnings, "openal-no-device", "audio: the sound device \"", alcGetString(device, ALC_DEVICE_SPECIFIER),
                     "\" gave no context; the game runs silent");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  log::info("audio: OpenAL on \"", alcGetString(device, ALC_DEVICE_SPECIFIER), "\"");
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine::audio
