#pragma once
// Test WAV files written byte by byte, and a world whose assets folder is a
// fresh temporary directory to put them in.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace audio_test {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;

constexpr double kEighth = 0.125;  // exact in binary: times add up without drift

// What a test WAV file holds: a header over `frames` frames of silence,
// or over `data` (the sample bytes as they are) when it is given.
struct WavLayout {
  std::uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 8000;
  std::uint16_t bits = 16;
  std::uint32_t frames = 8000;
  std::uint16_t subFormat = 1;       // inside the extensible wrapper
  bool oddChunkBeforeData = false;   // a 3-byte "LIST" chunk, padded to 4
  std::uint32_t framesMissing = 0;   // the data chunk claims more than the file holds
  std::string data{};  // replaces the silence; frames then follow from it
};

inline void put16(std::string& out, std::uint16_t v) { out.append({char(v & 0xFF), char(v >> 8)}); }
inline void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
inline void chunk(std::string& out, const char* id, const std::string& body) {
  out.append(id, 4);
  put32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out.push_back('\0');
}

inline std::string wavBytes(const WavLayout& layout) {
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(layout.channels * layout.bits / 8);
  std::string fmt;
  put16(fmt, layout.format);
  put16(fmt, layout.channels);
  put32(fmt, layout.sampleRate);
  put32(fmt, layout.sampleRate * blockAlign);
  put16(fmt, blockAlign);
  put16(fmt, layout.bits);
  if (layout.format == 0xFFFE) {
    put16(fmt, 22);  // extension size
    put16(fmt, layout.bits);
    put32(fmt, 0);  // channel mask
    put16(fmt, layout.subFormat);
    fmt.append(14, '\0');  // the rest of the sub-format GUID
  }
  std::string body = "WAVE";
  chunk(body, "fmt ", fmt);
  if (layout.oddChunkBeforeData) chunk(body, "LIST", "abc");
  const std::string data = layout.data.empty() ? std::string(std::size_t{layout.frames} * blockAlign, '\0') : layout.data;
  body += "data";
  put32(body, static_cast<std::uint32_t>(data.size()) + layout.framesMissing * blockAlign);
  body += data;
  std::string file = "RIFF";
  put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

// 16-bit PCM sample bytes.
inline std::string pcm16Bytes(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::int16_t v : samples) put16(out, static_cast<std::uint16_t>(v));
  return out;
}

// A world whose assets folder is a fresh temporary directory.
class AudioTest : public testing::Test {
 protected:
  AudioTest() {
    static std::atomic<int> serial{0};
    assets_ = fs::temp_directory_path() / ("grimfield-audio-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(assets_ / "sounds");
    world_ = std::make_unique<engine::World>(engine::WorldOptions{assets_});
    engine::log::clearCaptured();
  }
  ~AudioTest() override {
    world_.reset();
    fs::remove_all(assets_);
  }

  AudioClip file(const std::string& name, const std::string& bytes) {
    std::ofstream(assets_ / "sounds" / name, std::ios::binary) << bytes;
    return AudioClip{"sounds/" + name};
  }
  AudioClip wav(const std::string& name, const WavLayout& layout) { return file(name, wavBytes(layout)); }
  // A mono 8 kHz clip of that many seconds.
  AudioClip clipOf(const std::string& name, double seconds) {
    return wav(name, WavLayout{.frames = static_cast<std::uint32_t>(seconds * 8000)});
  }

  AudioSource& source(const std::string& name, const AudioClip& clip = {}) {
    AudioSource& s = world_->createObject(name).addComponent<AudioSource>();
    s.clip = clip;
    return s;
  }

  void step(int frames, double seconds = kEighth) {
    for (int i = 0; i < frames; ++i) world_->step(seconds);
  }

  static std::size_t warningsAbout(const std::string& text) {
    const std::string& log = engine::log::captured();
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  fs::path assets_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace audio_test
