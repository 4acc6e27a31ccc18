#include "platform/audio/backend.h"

namespace engine::audio {
namespace {

// Headless runs and tests: every source keeps its state in the service,
// and nothing is mixed.
class NullBackend : public Backend {
 public:
  const char* name() const override { return "null"; }
  void play(AudioSource&, const ClipInfo&, const VoiceSettings&) override {}
  void playOneShot(AudioSource&, const ClipInfo&, const VoiceSettings&) override {}
  void stop(AudioSource&) override {}
  void release(AudioSource&) override {}
  void setPaused(bool) override {}
};

}  // namespace

std::unique_ptr<Backend> makeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine::audio
