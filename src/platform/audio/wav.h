#pragma once
// Reading the header of a WAV file (RIFF/WAVE): enough to know a clip's
// length without loading its samples. Audio service internal.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::audio {

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;        // frames per second
  int bitsPerSample = 0;     // PCM: 8, 16, 24, 32; float: 32, 64
  bool isFloat = false;
  int blockAlign = 0;        // bytes per frame
  std::uint64_t dataBytes = 0;  // sample bytes the file really holds (a short file is cut, not refused)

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

}  // namespace engine::audio
