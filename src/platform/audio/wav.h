#pragma once
// Reading the header of a WAV file (RIFF/WAVE): enough to know a clip's
// length without loading its samples. Audio service internal.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;        // frames per second
  int bitsPerSample = 0;     // PCM: 8, 16, 24, 32; float: 32, 64
  bool isFloat = false;
  int blockAlign = 0;        // bytes per frame
  std::uint64_t dataBytes = 0;  // sample bytes the file really holds (a short file is cut, not refused)
  std::uint64_t dataOffset = 0;  // where they begin in the file

  double seconds() const;  // whole frames only
};

// The format, or the reason the file cannot be used.
struct WavHeader {
  std::optional<WavFormat> format;
  std::string error;
};

// PCM (format 1), IEEE float (format 3), and either inside the extensible
// wrapper (0xFFFE). Chunks before, between and after "fmt " and "data"
// are skipped.
WavHeader readWavHeader(const std::filesystem::path& file);

// The samples as signed 16-bit, interleaved by channel, converted from any
// format readWavHeader accepts (floats clamped to -1..1), or the reason
// the file cannot be used.
struct WavSamples {
  std::optional<WavFormat> format;
  std::vector<std::int16_t> samples;
  std::string error;
};
WavSamples readWavSamples(const std::filesystem::path& file);
// The same from a whole file's bytes.
WavSamples readWavBytes(std::string_view bytes);

}  // namespace engine::audio
