// The audio service on its null backend: clip lengths from WAV headers,
// and each source's playing state over real time, loops, pitch, one-shots,
// pause and muting.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_fixture.h"
#include "platform/audio/wav.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/world.h"

namespace {

using namespace audio_test;
using Clips = std::vector<std::string>;

// A length is the number of frames divided by the sample rate, whatever the channels and sample
// size: 12000 frames at 48000 Hz last 0.25 s. Fields a case leaves out keep the WavLayout
// defaults, such as 8000 Hz. The cut-short file claims 8000 frames but holds 4000, so it counts as
// 0.5 s and not 1 s.
TEST_F(AudioTest, ClipLengthComesFromTheWavHeader) {
  struct Case {
    const char* name;
    WavLayout layout;
    float seconds;
  } cases[] = {
      {"pcm8.wav", {.bits = 8, .frames = 4000}, 0.5f},
      {"pcm16_stereo.wav", {.channels = 2, .sampleRate = 22050, .frames = 22050 * 3 / 2}, 1.5f},
      {"pcm24.wav", {.sampleRate = 48000, .bits = 24, .frames = 12000}, 0.25f},
      {"float32.wav", {.format = 3, .sampleRate = 44100, .bits = 32, .frames = 44100 * 2}, 2},
      {"float64_stereo.wav", {.format = 3, .channels = 2, .bits = 64, .frames = 800}, 0.1f},
      {"extensible.wav", {.format = 0xFFFE, .channels = 2, .sampleRate = 16000, .frames = 4000}, 0.25f},
      {"extensible_float.wav", {.format = 0xFFFE, .bits = 32, .frames = 2000, .subFormat = 3}, 0.25f},
      {"odd_chunk.wav", {.frames = 2000, .oddChunkBeforeData = true}, 0.25f},
      {"cut_short.wav", {.frames = 4000, .framesMissing = 4000}, 0.5f},  // what is there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(engine::Audio::clipLength(wav(c.name, c.layout)), c.seconds);
  }
  // Checked once after the loop, since the log gathers the warnings of all the cases; the
  // cut-short file must not cause one either.
  EXPECT_EQ(warningsAbout("cannot be used"), 0u) << engine::log::captured();
}

// The expected values show how each format is brought to 16 bits. 8-bit samples are unsigned
// around 128, so 0xC0 gives (192 - 128) * 256 = 16384. Wider integers keep their upper 16 bits:
// the 24-bit 0x400000 becomes 0x4000, also 16384. Floats are scaled so that 0.5 gives 16384.
TEST_F(AudioTest, SamplesReadAsSigned16BitFromEveryFormat) {
  const float half = 0.5f;
  const double halfDouble = -0.5;
  std::string f32(4, '\0'), f64(8, '\0');
  // This copies the host's byte order, which matches the little-endian WAV data only on a
  // little-endian machine.
  std::memcpy(f32.data(), &half, 4);
  std::memcpy(f64.data(), &halfDouble, 8);
  struct Case {
    const char* name;
    WavLayout layout;
    std::vector<std::int16_t> expected;
  } cases[] = {
      {"pcm8.wav", {.bits = 8, .data = std::string{char(0xC0), char(0x00)}}, {16384, -32768}},
      {"pcm16.wav", {.data = pcm16Bytes({1234, -32768})}, {1234, -32768}},
      {"pcm24.wav", {.bits = 24, .data = std::string{0, 0, 0x40, 0, 0, char(0xC0)}}, {16384, -16384}},
      {"pcm32.wav", {.bits = 32, .data = std::string{0, 0, 0, char(0x80), char(0xFF), char(0xFF), char(0xFF), 0x7F}},
       {-32768, 32767}},
      {"float32.wav", {.format = 3, .bits = 32, .data = f32}, {16384}},
      {"float64_stereo.wav", {.format = 3, .channels = 2, .bits = 64, .data = f64 + f64}, {-16384, -16384}},
  };
  for (const Case& c : cases) {
    const AudioClip clip = wav(c.name, c.layout);
    const auto read = engine::audio::readWavSamples(assets_ / clip.path);
    // An assertion that stops the test, because without a format the samples below mean nothing.
    ASSERT_TRUE(read.format.has_value()) << c.name << ": " << read.error;
    EXPECT_EQ(read.samples, c.expected) << c.name;
    // Reading from memory must give the same samples as reading the file.
    EXPECT_EQ(engine::audio::readWavBytes(wavBytes(c.layout)).samples, c.expected) << c.name << " from its bytes";
  }
  const auto missing = engine::audio::readWavSamples(assets_ / "sounds/none.wav");
  EXPECT_FALSE(missing.format.has_value());
  EXPECT_NE(missing.error.find("cannot open"), std::string::npos);
}

TEST_F(AudioTest, UnusableFilesHaveLengthZeroAndWarnOnceEach) {
  std::string fmtOnly = wavBytes({});
  // Cutting just before the data chunk's id leaves a valid RIFF start and fmt chunk with no
  // samples after them.
  fmtOnly.resize(fmtOnly.find("data"));
  struct Case {
    AudioClip clip;
    const char* reason;
  } cases[] = {
      {AudioClip{"sounds/missing.wav"}, "cannot open"},
      {file("empty.wav", ""), "not a RIFF/WAVE"},
      {file("text.wav", "this is not a sound at all, just words"), "not a RIFF/WAVE"},
      {wav("adpcm.wav", {.format = 2, .bits = 4}), "not PCM or float"},
      {wav("pcm12.wav", {.bits = 12}), "12 bits"},
      {file("no_data.wav", fmtOnly), "no \"data\" chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip.path);
    EXPECT_EQ(engine::Audio::clipLength(c.clip), 0);
    // The second question is deliberate: it must give 0 again without adding a second warning for
    // the same path.
    EXPECT_EQ(engine::Audio::clipLength(c.clip), 0);
    EXPECT_EQ(warningsAbout("\"" + c.clip.path + "\""), 1u) << engine::log::captured();
    EXPECT_NE(engine::log::captured().find(c.reason), std::string::npos) << engine::log::captured();
  }
}

// The half-second clip takes 0.5 / |pitch| seconds, and a step is 0.125 s. Pitch 2 therefore lasts
// 2 steps and pitch 0.25 lasts 16. A negative pitch counts by its size, so -1 takes 4 steps like
// 1.
TEST_F(AudioTest, PlayingLastsTheClipsLengthInRealTimeDividedByPitch) {
  struct Case {
    float pitch;
    int framesPlaying;  // of 1/8 s, for a half-second clip
  } cases[] = {{1, 4}, {2, 2}, {0.5f, 8}, {-1, 4}, {0.25f, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    AudioSource& s = source("Pitch " + std::to_string(c.pitch), clipOf("half.wav", 0.5));
    s.pitch = c.pitch;
    s.play();
    // Stopping one step short of the end and then taking that step pins the end to the exact
    // frame.
    step(c.framesPlaying - 1);
    EXPECT_TRUE(s.isPlaying());
    step(1);
    EXPECT_FALSE(s.isPlaying());
  }
}

TEST_F(AudioTest, TimeScaleZeroDoesNotHoldSounds) {
  // Sounds run on the real time passed to step(), not on scaled game time, so the clip still ends
  // after its 4 steps.
  world_->clock().setTimeScale(0);
  AudioSource& s = source("Paused game", clipOf("half.wav", 0.5));
  s.play();
  step(4);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, LoopingAndPitchZeroPlayUntilStopped) {
  AudioSource& looping = source("Music", clipOf("music.wav", 0.5));
  looping.loop = true;
  AudioSource& held = source("Held", clipOf("held.wav", 0.5));
  held.pitch = 0;
  looping.play();
  held.play();
  // Eighty steps are 10 s, twenty times the length of either clip. Pitch 0 makes no progress
  // through the clip, so it has no end to reach.
  step(80);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_TRUE(held.isPlaying());
  looping.stop();
  held.stop();
  // stop() takes effect at once, without a step in between.
  EXPECT_FALSE(looping.isPlaying());
  EXPECT_FALSE(held.isPlaying());
}

TEST_F(AudioTest, PlayRestartsTheClipFromItsBeginning) {
  AudioSource& s = source("Gun", clipOf("reload.wav", 0.5));
  s.play();
  step(3);
  s.play();
  step(3);
  EXPECT_TRUE(s.isPlaying()) << "0.75 s after the first play, 0.375 s after the second";
  step(1);
  EXPECT_FALSE(s.isPlaying());
  // A restart counts as a new play, so the clip is recorded twice.
  EXPECT_EQ(s.playedClips(), (Clips{"sounds/reload.wav", "sounds/reload.wav"}));
}

// The one-shot lasts 2 s and the source's own clip 0.5 s. The clip is started once and followed
// for 1 + 2 + 1 steps, so it must end on time although a one-shot begins in the middle and
// outlasts it.
TEST_F(AudioTest, OneShotsAreRecordedAndInterruptNothing) {
  const AudioClip shot = clipOf("shot.wav", 2);
  AudioSource& s = source("Rifle", clipOf("hum.wav", 0.5));
  s.playOneShot(shot);
  EXPECT_FALSE(s.isPlaying()) << "isPlaying is about the source's own clip";
  s.play();
  step(1);
  s.playOneShot(shot, 0.5f);
  step(2);
  EXPECT_TRUE(s.isPlaying());
  step(1);
  EXPECT_FALSE(s.isPlaying()) << "the hum ends on time, the one-shot does not stretch it";
  EXPECT_EQ(s.playedClips(), (Clips{"sounds/shot.wav", "sounds/hum.wav", "sounds/shot.wav"}));
}

TEST_F(AudioTest, PauseHoldsEverySourcesRemainingTime) {
  AudioSource& s = source("Voice", clipOf("line.wav", 1));
  s.play();
  // Four steps use up half of the one-second clip. The 80 paused steps must cost nothing, so after
  // resuming exactly 4 steps are left.
  step(4);
  engine::Audio::setPaused(true);
  EXPECT_TRUE(engine::Audio::paused());
  step(80);
  EXPECT_TRUE(s.isPlaying()) << "held at 0.5 s left";
  engine::Audio::setPaused(false);
  step(3);
  EXPECT_TRUE(s.isPlaying());
  step(1);
  EXPECT_FALSE(s.isPlaying());
}

// Muting changes what is heard, not the timing: the clip ends after the same 4 steps as an audible
// one.
TEST_F(AudioTest, AMutedSourceStillPlaysSilently) {
  AudioSource& s = source("Muted", clipOf("step.wav", 0.5));
  s.mute = true;
  s.play();
  step(3);
  EXPECT_TRUE(s.isPlaying());
  step(1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenFirstActiveAndDisablingStops) {
  engine::GameObject& object = world_->createObject("Ambience");
  // The object is made inactive before the source is added, so the clip and playOnAwake can be set
  // before the source is first active.
  object.setActive(false);
  AudioSource& s = object.addComponent<AudioSource>();
  s.clip = clipOf("wind.wav", 4);
  s.playOnAwake = true;
  step(1);
  EXPECT_TRUE(s.playedClips().empty()) << "inactive: nothing yet";

  object.setActive(true);
  step(1);
  EXPECT_EQ(s.playedClips(), (Clips{"sounds/wind.wav"}));
  EXPECT_TRUE(s.isPlaying());

  object.setActive(false);
  // Deactivating the object ends the sound immediately, with no step needed.
  EXPECT_FALSE(s.isPlaying());
  object.setActive(true);
  step(1);
  // The count stays at 1 because becoming active a second time does not trigger playOnAwake again.
  EXPECT_EQ(s.playedClips().size(), 1u) << "only when first active";
}

TEST_F(AudioTest, MissingClipsPlayNothingAndWarnOnce) {
  AudioSource& s = source("Broken", AudioClip{"sounds/nowhere.wav"});
  s.play();
  step(1);
  s.play();
  EXPECT_FALSE(s.isPlaying());
  // playedClips() records requests, so a clip that cannot be loaded still appears once for each
  // play().
  EXPECT_EQ(s.playedClips(), (Clips{"sounds/nowhere.wav", "sounds/nowhere.wav"})) << "still what was asked";
  EXPECT_EQ(warningsAbout("\"sounds/nowhere.wav\""), 1u) << engine::log::captured();
}

TEST_F(AudioTest, PlayIsRefusedOnADisabledSource) {
  AudioSource& s = source("Switched off", clipOf("beep.wav", 1));
  s.setEnabled(false);
  s.play();
  EXPECT_FALSE(s.isPlaying());
  // Unlike a missing clip, a request refused because the source is disabled leaves no record.
  EXPECT_TRUE(s.playedClips().empty());
  EXPECT_EQ(warningsAbout("\"Switched off\" cannot play"), 1u) << engine::log::captured();
}

TEST_F(AudioTest, PlayedClipsKeepsTheNewestOnly) {
  AudioSource& s = source("Machine gun");
  // The numbers run from 0 to kPlayedClipsKept + 9, ten more than fit. The ten oldest, shot0 to
  // shot9, drop out, which leaves shot10 in front. The files need not exist, since requests are
  // recorded anyway.
  for (std::size_t i = 0; i < AudioSource::kPlayedClipsKept + 10; ++i)
    s.playOneShot(AudioClip{"sounds/shot" + std::to_string(i) + ".wav"});
  ASSERT_EQ(s.playedClips().size(), AudioSource::kPlayedClipsKept);
  EXPECT_EQ(s.playedClips().front(), "sounds/shot10.wav");
  EXPECT_EQ(s.playedClips().back(), "sounds/shot" + std::to_string(AudioSource::kPlayedClipsKept + 9) + ".wav");
}

TEST_F(AudioTest, MoreThanOneEnabledListenerWarnsOnce) {
  // The warning appears while the listeners are being added, before any step, and the third one
  // does not repeat it.
  for (const char* name : {"Ear 1", "Ear 2", "Ear 3"}) world_->createObject(name).addComponent<engine::AudioListener>();
  EXPECT_EQ(warningsAbout("more than one AudioListener"), 1u) << engine::log::captured();
}

TEST_F(AudioTest, SourceFieldsFromTheScene) {
  // The type has to be registered before a template can name it.
  engine::ComponentRegistry::global().add<AudioSource>();
  // The fields are taken by value, so adding the type here changes only this call's copy.
  auto build = [&](nlohmann::json fields) {
    fields["type"] = "AudioSource";
    engine::LoadContext ctx("inline.json", &world_->templates());
    return engine::scene_file::buildTemplate({{"name", "Speaker"}, {"components", nlohmann::json::array({fields})}}, ctx);
  };
  auto speaker = build({{"clip", "sounds/alarm.wav"}, {"loop", true}, {"mute", true}, {"playOnAwake", true},
                        {"volume", 0.25}, {"pitch", 1.5}});
  const AudioSource& s = *speaker->getComponent<AudioSource>();
  EXPECT_EQ(s.clip.path, "sounds/alarm.wav");
  EXPECT_TRUE(s.loop);
  EXPECT_TRUE(s.mute);
  EXPECT_TRUE(s.playOnAwake);
  // 0.25 and 1.5 are exact in binary, so they can be compared without a tolerance.
  EXPECT_EQ(s.volume, 0.25f);
  EXPECT_EQ(s.pitch, 1.5f);
  // A null clip is accepted and means no clip, unlike the number below, which is an error.
  EXPECT_TRUE(build({{"clip", nullptr}})->getComponent<AudioSource>()->clip.empty());
  // Written as try and catch because the message is checked too: it has to mention the field at
  // fault.
  try {
    build({{"clip", 7}});
    ADD_FAILURE() << "a clip must be a path";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("clip"), std::string::npos) << e.what();
  }
}

}  // namespace
