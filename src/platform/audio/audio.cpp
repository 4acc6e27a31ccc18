/*
 * Keeps what the game can know about sound and passes the mixing to a backend. Each AudioService
 * owns one backend, a cache of clip lengths and an audio clock that stands still while paused.
 * AudioSource::play() works out when its clip will end on that clock, and isPlaying() only
 * compares the clock with that moment, so the answer does not depend on whether a device makes any
 * sound. Channel volumes and the choice of device are globals outside the service, so they can be
 * set when no service exists.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/audio/audio_clip_codec.h"
#include "platform/audio/backend.h"
#include "platform/audio/wav.h"
#include "platform/log/log.h"
#include "platform/scene/enum_codec.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace engine {

void FieldCodec<AudioClip>::read(AudioClip& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out.path.clear();
    return;
  }
  if (!j.is_string()) ctx.fail(std::string("expected a sound's asset path such as \"sounds/shot.wav\", got ") + jsonTypeName(j));
  out.path = j.get<std::string>();
}

template <>
struct FieldCodec<AudioChannel> : NamedEnumCodec<AudioChannel, static_cast<std::size_t>(AudioChannel::Count)> {
  // In the order of the enum. A channel added there without a name here would get an empty one.
  static constexpr std::array<std::string_view, static_cast<std::size_t>(AudioChannel::Count)> kNames{"Effects", "Music",
                                                                                                    "Voice"};
};

ENGINE_REFLECT(AudioSource) {
  r.field("clip", &AudioSource::clip);
  r.field("channel", &AudioSource::channel);
  r.field("loop", &AudioSource::loop);
  r.field("mute", &AudioSource::mute);
  r.field("playOnAwake", &AudioSource::playOnAwake);
  r.field("volume", &AudioSource::volume);
  r.field("pitch", &AudioSource::pitch);
}

ENGINE_REFLECT(AudioListener) {}

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

audio::ClipInfo readClip(const std::filesystem::path& assetsDir, const std::string& path) {
  audio::ClipInfo info{path, assetsDir / path, 0};
  const audio::WavHeader header = audio::readWavHeader(info.file);
  if (header.format) info.seconds = header.format->seconds();
  else
    log::warning("audio clip \"", path, "\" (", info.file.string(), ") cannot be used: ", header.error,
                 "; it plays as silence of length 0");
  return info;
}

// Read by makeBackend() while an AudioService is being constructed; a service keeps the backend it
// started with.
bool g_useSoundDevice = false;
// One 1 per channel: the array grows with Count, and an entry without an initialiser would be 0, a
// channel silent until its volume is set.
std::array<float, static_cast<std::size_t>(AudioChannel::Count)> g_channelVolumes{1, 1, 1};

std::unique_ptr<audio::Backend> makeBackend() {
  // A null device backend falls through to the null backend, so the service has a backend in every
  // case and calls it unchecked.
  if (g_useSoundDevice)
    if (auto device = audio::makeOpenAlBackend()) return device;
  auto silent = audio::makeNullBackend();
  if (log::firstTime("audio-backend")) log::info("audio: ", silent->name(), " backend (sources keep their state, no sound)");
  return silent;
}

// The audio of one world: the backend, the clips read so far, the audio
// clock and the enabled listeners.
class AudioService : public WorldService {
 public:
  explicit AudioService(World& world) : world_(world), backend_(makeBackend()) {
    // The hook captures `this`, so the destructor has to remove it before backend_ goes, or a
    // later frame would call into a dead service.
    hook_ = world.addHook(FrameHook::AudioUpdate, [this] { backend_->update(); });
  }
  ~AudioService() override { world_.removeHook(hook_); }

  // Read once per path, so a broken file warns once.
  const audio::ClipInfo& clip(const AudioClip& clip) {
    auto found = clips_.find(clip.path);
    // Entries are not erased, and an unordered_map keeps its elements in place when it grows, so
    // the returned reference lives as long as the service. A failed read is kept too, with length
    // 0.
    if (found == clips_.end()) found = clips_.emplace(clip.path, readClip(world_.assetsDir(), clip.path)).first;
    return found->second;
  }

  // Real seconds, stopped while paused.
  double now() const { return (paused_ ? pausedAt_ : world_.clock().realtimeSinceStartup()) - pausedTotal_; }
  bool paused() const { return paused_; }
  void setPaused(bool paused) {
    // A second pause would move pausedAt_ forward and let the clock jump; a second resume would
    // subtract the same pause twice.
    if (paused == paused_) return;
    const double real = world_.clock().realtimeSinceStartup();
    if (paused) pausedAt_ = real;
    else pausedTotal_ += real - pausedAt_;
    paused_ = paused;
    backend_->setPaused(paused);
  }

  audio::Backend& backend() { return *backend_; }

  void addListener(AudioListener& listener) {
    listeners_.emplace_back(listener);
    if (listeners_.size() > 1 && !warnedListeners_) {
      warnedListeners_ = true;
      log::warning("more than one AudioListener is enabled (\"", listeners_.front()->name(), "\" and \"",
                   listener.name(), "\"); only the first one enabled hears");
    }
  }
  void removeListener(const AudioListener& listener) {
    // Also drops references whose listener no longer exists.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &listener; });
  }

 private:
  World& world_;
  World::HookId hook_ = 0;
  std::unique_ptr<audio::Backend> backend_;
  std::unordered_map<std::string, audio::ClipInfo> clips_;
  bool paused_ = false;
  double pausedAt_ = 0;     // real time the pause began
  double pausedTotal_ = 0;  // real seconds spent paused before
  std::vector<Ref<AudioListener>> listeners_;
  bool warnedListeners_ = false;
};

AudioService* findAudio() { return World::findCurrentService<AudioService>(); }

AudioService* audioForUse() { return World::currentServiceFor<AudioService>("audio"); }

// How long one play() lasts on the audio clock.
double playDuration(double clipSeconds, bool loop, float pitch) {
  // Tested before `loop`, so an unreadable clip set to loop counts as finished and not as playing
  // forever.
  if (clipSeconds <= 0) return 0;
  const float speed = std::abs(pitch);
  // Written as !(speed > 0) so that a NaN pitch lands here with 0. Otherwise the sign of the pitch
  // is ignored: 3 seconds at pitch 1.5 or -1.5 last 2.
  if (loop || !(speed > 0)) return kForever;
  return clipSeconds / speed;
}

}  // namespace

// --- AudioSource ---------------------------------------------------------------

void AudioSource::Start() {
  if (playOnAwake) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::OnDestroy() {
  if (AudioService* audio = findAudio()) audio->backend().release(*this);
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log::warningOnce("audio-inactive:" + name(), "AudioSource on \"", name(),
                     "\" cannot play while it is disabled or its object inactive");
    return;
  }
  if (clip.empty()) {
    log::warningOnce("audio-no-clip:" + name(), "AudioSource on \"", name(), "\" has no clip to play");
    // A source whose clip was taken away falls silent instead of playing on with the old one.
    stop();
    return;
  }
  AudioService* audio = audioForUse();
  if (!audio) return;
  const audio::ClipInfo& info = audio->clip(clip);
  remember(clip.path);
  // The end is fixed here, so later changes to `loop` or `pitch` do not move it. Length 0 gives an
  // end equal to now, which isPlaying() already takes as over.
  playingUntil_ = audio->now() + playDuration(info.seconds, loop, pitch);
  audio->backend().play(*this, info, audio::VoiceSettings{volume * Audio::channelVolume(channel), 1, pitch, loop, mute});
}

void AudioSource::playOneShot(const AudioClip& shot, float volumeScale) { playOneShot(shot, channel, volumeScale); }

void AudioSource::playOneShot(const AudioClip& shot, AudioChannel shotChannel, float volumeScale) {
  if (shot.empty()) {
    log::warningOnce("audio-no-shot:" + name(), "AudioSource on \"", name(), "\" was asked for a one-shot of no clip");
    return;
  }
  AudioService* audio = audioForUse();
  if (!audio) return;
  const audio::ClipInfo& info = audio->clip(shot);
  remember(shot.path);
  // The channel goes into the shot's own scale: a source's shots may be of several channels.
  const float scale = volumeScale * Audio::channelVolume(shotChannel);
  // With source volume 0.5, volumeScale 0.8 and channel volume 0.5, `scale` is 0.4 and the
  // starting volume 0.2. `scale` is also passed alone, so that a backend can multiply it by the
  // source's later volume.
  audio->backend().playOneShot(*this, info, audio::VoiceSettings{volume * scale, scale, pitch, false, mute});
}

void AudioSource::stop() {
  // Set before the service is looked up, so the source counts as stopped even when there is none.
  playingUntil_ = -1;
  if (AudioService* audio = findAudio()) audio->backend().stop(*this);
}

bool AudioSource::isPlaying() const {
  if (playingUntil_ < 0) return false;
  const AudioService* audio = findAudio();
  // A clip that ran out needs no reset: its end simply lies in the past. The clock stands still
  // during a pause, so a paused source stays playing.
  return audio && audio->now() < playingUntil_;
}

void AudioSource::remember(const std::string& path) {
  // One path is added per call, so testing for equality is enough to hold the list at its limit.
  if (played_.size() == kPlayedClipsKept) played_.erase(played_.begin());
  played_.push_back(path);
}

// --- AudioListener -------------------------------------------------------------

void AudioListener::OnEnable() {
  if (AudioService* audio = audioForUse()) audio->addListener(*this);
}

void AudioListener::OnDisable() {
  if (AudioService* audio = findAudio()) audio->removeListener(*this);
}

// --- Audio ---------------------------------------------------------------------

namespace Audio {

void setPaused(bool paused) {
  if (AudioService* audio = audioForUse()) audio->setPaused(paused);
}

bool paused() {
  const AudioService* audio = findAudio();
  return audio && audio->paused();
}

void useSoundDevice(bool on) { g_useSoundDevice = on; }

void setChannelVolume(AudioChannel channel, float volume) {
  // NaN is caught first because std::clamp would hand it back unchanged. The channel is used as an
  // index, so Count must not be passed.
  g_channelVolumes[static_cast<std::size_t>(channel)] = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
}

float channelVolume(AudioChannel channel) { return g_channelVolumes[static_cast<std::size_t>(channel)]; }

float clipLength(const AudioClip& clip) {
  if (clip.empty()) return 0;
  // Goes through the same cache as play(), so asking for a length first spares play() the header
  // read.
  if (AudioService* audio = audioForUse()) return static_cast<float>(audio->clip(clip).seconds);
  return 0;
}

}  // namespace Audio

}  // namespace engine
