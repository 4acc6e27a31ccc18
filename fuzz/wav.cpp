// A WAV file: its header and its samples, as the audio service reads them.

#include "fuzz_support.h"
#include "platform/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({});
  const auto file = assets.write("Fuzz.wav", data, size);
  engine::audio::readWavHeader(file);
  engine::audio::readWavSamples(file);
  return 0;
}
