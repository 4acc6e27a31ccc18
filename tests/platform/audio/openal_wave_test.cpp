// What the OpenAL backend mixes, heard through OpenAL Soft's wave writer (a
// config file names the "wave" driver and the file it writes), and a world
// with no sound device at all.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_fixture.h"
#include "platform/audio/wav.h"
#include "platform/log/log.h"

namespace {

using namespace audio_test;
using Samples = std::vector<std::int16_t>;

constexpr int kRate = 22050;  // the clips' rate and the device's: nothing is resampled

Samples tone(double hz, double amplitude, double seconds) {
  Samples out(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / kRate)));
  return out;
}

// How strongly `hz` sounds in samples [begin, begin + n): its amplitude as
// a share of full scale (Goertzel over a Hann window).
double strength(const Samples& s, std::size_t begin, std::size_t n, double hz) {
  const double w = 2 * std::numbers::pi * hz / kRate;
  double s1 = 0, s2 = 0, windowSum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
    windowSum += hann;
    const double s0 = hann * s[begin + i] / 32768.0 + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

// One label per window: "S" silence, "L" the loop's 440 Hz alone, "LB" the
// loop under the one-shot's 1 kHz, "B" the one-shot alone, "P" the loop at
// pitch 2 (880 Hz); runs
// of one window (the moments of change) are left out, and repeats merged.
std::vector<std::string> heardRuns(const Samples& s) {
  constexpr std::size_t kWindow = 1024;
  std::vector<std::string> labels;
  for (std::size_t at = 0; at + kWindow <= s.size(); at += kWindow) {
    const bool loop = strength(s, at, kWindow, 440) > 0.05;
    const bool shot = strength(s, at, kWindow, 1000) > 0.05;
    const bool high = strength(s, at, kWindow, 880) > 0.05;
    const bool quiet = strength(s, at, kWindow, 440) < 0.01 && strength(s, at, kWindow, 1000) < 0.01 &&
                       strength(s, at, kWindow, 880) < 0.01;
    labels.push_back(quiet                      ? "S"
                     : loop && shot && !high    ? "LB"
                     : loop && !shot && !high   ? "L"
                     : shot && !loop && !high   ? "B"
                     : high && !loop && !shot   ? "P"
                                                : "?");
  }
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < labels.size();) {
    std::size_t j = i;
    while (j < labels.size() && labels[j] == labels[i]) ++j;
    if (j - i >= 2 && labels[i] != "?" && (runs.empty() || runs.back() != labels[i])) runs.push_back(labels[i]);
    i = j;
  }
  return runs;
}

class WaveWriterTest : public AudioTest {
 protected:
  WaveWriterTest() {
    // OpenAL Soft reads its configuration once per process, at the first
    // call: every test of this process writes to the same file.
    const fs::path dir = fs::temp_directory_path() / ("grimfield-alsoft-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    written_ = dir / "mixed.wav";
    fs::remove(written_);
    const fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = " << kRate
                        << "\nchannels = mono\nsample-type = int16\n[wave]\nfile = " << written_.string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    engine::Audio::useSoundDevice(true);
  }
  ~WaveWriterTest() override { engine::Audio::useSoundDevice(false); }

  // Lets the mixer run for `seconds` of real time, stepping frames so that
  // changes of volume and mute reach it.
  void hear(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      world_->step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  }

  // Ends the world, which closes the device and finishes the file.
  Samples mixed() {
    world_.reset();
    const engine::audio::WavSamples wav = engine::audio::readWavSamples(written_);
    EXPECT_TRUE(wav.format.has_value()) << wav.error;
    if (wav.format) {
      EXPECT_EQ(wav.format->channels, 1);
    }
    return wav.samples;
  }

  fs::path written_;
};

TEST_F(WaveWriterTest, VolumeOneShotPauseMutePitchAndStopShowInWhatWasMixed) {
  AudioSource& music = source("Music", wav("loop.wav", {.sampleRate = kRate, .data = pcm16Bytes(tone(440, 0.25, 0.5))}));
  const AudioClip shot = wav("shot.wav", {.sampleRate = kRate, .data = pcm16Bytes(tone(1000, 0.5, 0.3))});
  step(1);

  music.loop = true;
  music.volume = 0;
  music.play();
  hear(0.3);
  music.volume = 1;
  hear(0.3);
  music.playOneShot(shot);
  hear(0.45);
  engine::Audio::setPaused(true);
  hear(0.3);
  engine::Audio::setPaused(false);
  hear(0.3);
  music.mute = true;
  hear(0.3);
  music.mute = false;
  music.pitch = 2;
  music.play();
  hear(0.3);
  music.stop();
  hear(0.3);

  EXPECT_EQ(heardRuns(mixed()), (std::vector<std::string>{"S", "L", "LB", "L", "S", "L", "S", "P", "S"}))
      << "volume 0 then 1, a one-shot over the loop, paused, resumed, muted, played again at pitch 2, stopped";
}

// The loop is music; its source's one-shots name their own channel.
TEST_F(WaveWriterTest, EachChannelsVolumeScalesItsSoundsThosePlayingIncluded) {
  AudioSource& music = source("Music", wav("loop.wav", {.sampleRate = kRate, .data = pcm16Bytes(tone(440, 0.25, 0.5))}));
  const AudioClip shot = wav("shot.wav", {.sampleRate = kRate, .data = pcm16Bytes(tone(1000, 0.5, 0.3))});
  step(1);
  music.loop = true;
  music.channel = engine::AudioChannel::Music;
  music.play();
  hear(0.3);
  engine::Audio::setChannelVolume(engine::AudioChannel::Music, 0);
  hear(0.3);
  music.playOneShot(shot, engine::AudioChannel::Effects);
  hear(0.5);
  engine::Audio::setChannelVolume(engine::AudioChannel::Voice, 0);
  music.playOneShot(shot, engine::AudioChannel::Voice);
  hear(0.5);
  engine::Audio::setChannelVolume(engine::AudioChannel::Music, 1);
  engine::Audio::setChannelVolume(engine::AudioChannel::Voice, 1);
  hear(0.3);

  EXPECT_EQ(heardRuns(mixed()), (std::vector<std::string>{"L", "S", "B", "S", "L"}))
      << "music, music at 0, an effect over it, a voice at 0, music back at 1";
}

TEST_F(WaveWriterTest, AClipThatCannotBeReadPlaysAsSilenceWithOneWarning) {
  AudioSource& broken = source("Broken", file("broken.wav", "not a sound"));
  broken.play();
  broken.playOneShot(broken.clip);
  hear(0.2);
  EXPECT_EQ(warningsAbout("\"sounds/broken.wav\""), 2u) << "one from the service, one from the device";
  EXPECT_EQ(heardRuns(mixed()), std::vector<std::string>{"S"});
}

// A world whose sound device cannot open runs on, silent, and says so once.
// Run in a fresh process: OpenAL picks its driver once per process.
TEST(NoSoundDeviceTest, TheWorldRunsSilentAndLogsItOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        ::unsetenv("ALSOFT_CONF");
        engine::Audio::useSoundDevice(true);
        engine::log::clearCaptured();
        {
          engine::World world;
          auto& s = world.createObject("Music").addComponent<AudioSource>();
          s.clip = {"sounds/music/menu_loop.wav"};
          s.loop = true;
          s.play();
          for (int i = 0; i < 3; ++i) world.step(1.0 / 60);
          if (!s.isPlaying()) std::_Exit(2);
        }
        engine::World second;
        second.createObject("Click").addComponent<AudioSource>().playOneShot({"sounds/ui/button_click.wav"});
        const std::string& log = engine::log::captured();
        const auto first = log.find("no sound device");
        std::_Exit(first != std::string::npos && log.find("no sound device", first + 1) == std::string::npos ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
