// A battle's replay file: what is written reads back the same, and a file
// that is damaged, of another version or holds what the input layer could
// never take is refused with its JSON path, never played.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/replay_file.h"

namespace fs = std::filesystem;
using Fed = engine::input::Input::Fed;

namespace {

// Runs one sample recording through app::replayText, a file on disk and app::readReplay, then
// looks at either the values or the error that comes back. The round trip compares the values. The
// refusal tests spoil the text first, in one of two ways: by changing the raw text, which leaves
// the stored check sum stale, or through writeEdited, which makes the sum anew so that the reader
// gets past it to the value itself. Paths such as /frames/1/input/4 in the expected messages point
// into this sample, so reordering its frames or inputs breaks those cases.
app::Replay sampleReplay() {
  app::Replay r;
  r.scene = "GamePlayRegion03";
  r.mission = 2;
  r.level = 4;
  r.seed = 7;
  r.random = "7 1 2 3";
  r.clock.time = 12.5;
  r.clock.frameCount = 750;
  // Like most short decimals, 0.0123 has no exact double, so it only comes back equal if the
  // writer keeps enough digits.
  r.clock.fixedAccumulator = 0.0123;
  r.screenWidth = 960;
  r.screenHeight = 720;
  r.dev = true;
  // One value of each type a store entry can have: int, float and string. The float is again one
  // that a rounded text would change.
  r.store = {{"Gold", 45}, {"RotationSenstibity", 0.3f}, {"language", std::string("Nederlands")}};
  // A frame with nothing but its time, to show that the fields left at their defaults do not
  // disturb the frames around it.
  app::ReplayFrame still;
  still.seconds = 1.0 / 60;
  app::ReplayFrame busy;
  busy.seconds = 0.0173;
  // One input of each kind used here, in an order the refusal cases count on: 0 is the Down with
  // its position, 4 the Key, 5 the Axis and 6 the Button. 1.0f / 3 and 100.1f have no exact binary
  // value, so they catch a writer that rounds.
  busy.input = {{Fed::Kind::Down, -1, {640.25f, 100.1f}},
                {Fed::Kind::Move, 3, {1.0f / 3, 2}},
                {Fed::Kind::Up, 3, {0, 719.9f}},
                {Fed::Kind::Cancel, 4},
                {Fed::Kind::Key, static_cast<int>(engine::input::Key::Space), {}, 1},
                {Fed::Kind::Axis, static_cast<int>(engine::input::Axis::LeftY), {}, -0.7f},
                {Fed::Kind::Button, static_cast<int>(engine::input::Button::South), {}, 0}};
  // A single character of three UTF-8 bytes, so typed text is tested beyond ASCII.
  busy.typedText = "\xe6\x97\xa5";
  busy.dropWaiting = true;
  busy.sentToBackground = true;
  busy.screenSize = std::pair{1280, 720};
  busy.botActions = {BotAction::SkipTutorial, BotAction::FireRifle};
  // The busy frame sits at index 1 between two plain ones, so a reader that loses its place after
  // a full frame is noticed too.
  r.frames = {still, busy, still};
  r.summary = "battle over: result won, kills 8";
  return r;
}

// Gives each test a file in a folder named after the process id, so test processes running side by
// side do not overwrite each other's replay. The folder is made on the first write; remove_all
// does not mind if it was never made.
class ReplayFile : public ::testing::Test {
 protected:
  ~ReplayFile() override { fs::remove_all(dir); }
  fs::path write(const std::string& text) {
    fs::create_directories(dir);
    const fs::path file = dir / "battle.replay";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before a reader opens the file.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // The sample as JSON, changed by `edit`, with its check made anew.
  fs::path writeEdited(void (*edit)(nlohmann::json&)) {
    nlohmann::json doc = nlohmann::json::parse(app::replayText(sampleReplay()));
    // The sum covers the document without its own "check" member, so that member has to go before
    // the dump and may only be put back after it. With the old one left in, the new sum would be
    // taken over different text and every edited file would be refused for its sum.
    doc.erase("check");
    edit(doc);
    doc["check"] = app::replayCheckSum(doc.dump());
    return write(doc.dump());
  }
  fs::path dir = fs::temp_directory_path() / ("grimfield-replay-file-" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(ReplayFile, WhatIsWrittenReadsBackTheSameToTheBit) {
  const app::Replay original = sampleReplay();
  const app::ReadReplay read = app::readReplay(write(app::replayText(original)));
  // Stops here on a refusal, because the next line dereferences the optional replay.
  ASSERT_EQ(read.error, "");
  const app::Replay& back = *read.replay;
  EXPECT_EQ(back.scene, original.scene);
  EXPECT_EQ(back.mission, 2);
  EXPECT_EQ(back.level, 4);
  EXPECT_EQ(back.random, original.random);
  EXPECT_EQ(back.clock.time, 12.5);
  EXPECT_EQ(back.clock.frameCount, 750);
  EXPECT_EQ(back.clock.fixedAccumulator, 0.0123);
  EXPECT_EQ(back.screenWidth, 960);
  EXPECT_TRUE(back.dev);
  EXPECT_EQ(back.store, original.store);
  ASSERT_EQ(back.frames.size(), 3u);
  const app::ReplayFrame& busy = back.frames[1];
  // Compared with EXPECT_EQ and not with a tolerance: a frame time that is off in its last bit
  // could make a replayed battle drift.
  EXPECT_EQ(back.frames[0].seconds, 1.0 / 60);
  EXPECT_EQ(busy.seconds, 0.0173);
  EXPECT_EQ(busy.input, original.frames[1].input) << "touch positions and axis values are floats kept exactly";
  EXPECT_EQ(busy.typedText, "\xe6\x97\xa5");
  EXPECT_TRUE(busy.dropWaiting);
  EXPECT_TRUE(busy.sentToBackground);
  EXPECT_EQ(busy.screenSize, (std::pair{1280, 720}));
  EXPECT_EQ(busy.botActions, original.frames[1].botActions);
  EXPECT_EQ(back.summary, original.summary);
}

// A file the game wrote when this version of the format was made: should
// this fail, the format changed and kReplayVersion must go up with it.
TEST_F(ReplayFile, AFileOfThisVersionWrittenEarlierStillReads) {
  const app::ReadReplay read = app::readReplay(fs::path(GRIMFIELD_TEST_DATA) / "replays" / "opening.replay");
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.replay->scene, "GamePlay");
  EXPECT_EQ(read.replay->seed, 7u);
  EXPECT_EQ(read.replay->frames.size(), 40u);
  EXPECT_EQ(read.replay->summary, "") << "40 frames end no battle";
}

TEST_F(ReplayFile, ADamagedFileIsRefusedWithItsPathAndReason) {
  const std::string text = app::replayText(sampleReplay());
  std::string flipped = text;
  // The digit stands 8 characters after the opening quote of "level":4, so this turns level 4 into
  // 5. The text stays valid JSON and 5 is a level in range, which leaves the check sum as the only
  // thing that can object.
  flipped[flipped.find("\"level\":4") + 8] = '5';
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"cut short", text.substr(0, text.size() / 2), "line 1"},
      {"a changed value", flipped, "/check: the check sum does not match: the file is damaged"},
      {"not a replay", "{\"format\": \"scene\"}", "/format: expected \"grimfield battle replay\""},
      {"a format that is no text", "{\"format\": 3}", "/format: expected \"grimfield battle replay\""},
      {"an array", "[1, 2]", "/format: expected \"grimfield battle replay\""},
      {"empty", "", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::ReadReplay read = app::readReplay(write(c.text));
    EXPECT_FALSE(read.replay);
    // The message has to name the file as well as the place in it.
    EXPECT_NE(read.error.find((dir / "battle.replay").string()), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
  }
}

TEST_F(ReplayFile, AFileOfAnotherVersionIsRefusedBeforeAnythingElseIsRead) {
  const app::ReadReplay read = app::readReplay(writeEdited([](nlohmann::json& doc) {
    // Two things are wrong at once, on purpose: a reader that looked at the frames first would
    // complain about /frames, so the version message proves the order.
    doc["version"] = app::kReplayVersion + 1;
    doc["frames"] = "laid out some other way";
  }));
  EXPECT_FALSE(read.replay);
  EXPECT_NE(read.error.find("/version: a replay of version " + std::to_string(app::kReplayVersion + 1) +
                            "; this game plays version " + std::to_string(app::kReplayVersion) + " only"),
            std::string::npos)
      << read.error;
}

// Whole files with a right check sum: what they hold must still be what
// the game could have recorded.
TEST_F(ReplayFile, ValuesTheGameCouldNeverHaveRecordedAreRefused) {
  // Each edit spoils one value of the sample, and `says` is the start of the message expected for
  // it. The bounds are tried from outside: 4294967297 is 2^32 + 1, which would become 1 if it were
  // cut to 32 bits, and a screen height of 1 << 30 is far above 16384.
  struct Case {
    const char* says;
    void (*edit)(nlohmann::json&);
  } cases[] = {
      {"/frames/1/input/4/1: unknown name \"Tab\"", [](nlohmann::json& d) { d["frames"][1]["input"][4][1] = "Tab"; }},
      {"/frames/1/input/0/0: unknown name \"hover\"", [](nlohmann::json& d) { d["frames"][1]["input"][0][0] = "hover"; }},
      {"/frames/1/input/5/2: expected a value from -1 to 1", [](nlohmann::json& d) { d["frames"][1]["input"][5][2] = 3; }},
      {"/frames/1/input/0: expected an array of at least 4", [](nlohmann::json& d) { d["frames"][1]["input"][0].erase(3); }},
      {"/frames/1/input/6/1: unknown name \"Guide\"", [](nlohmann::json& d) { d["frames"][1]["input"][6][1] = "Guide"; }},
      {"/frames/1/bot/0: unknown bot action", [](nlohmann::json& d) { d["frames"][1]["bot"][0] = "teleport"; }},
      {"/frames/0: expected a frame time of 0 s or more", [](nlohmann::json& d) { d["frames"][0] = -0.5; }},
      {"/frames/1/screen: expected a width and height", [](nlohmann::json& d) { d["frames"][1]["screen"] = {0, 720}; }},
      {"/screen: expected a width and height of 1 to 16384 pixels", [](nlohmann::json& d) { d["screen"] = {1280, 1 << 30}; }},
      {"/store/0/1: expected \"int\", \"float\" or \"string\"", [](nlohmann::json& d) { d["store"][0][1] = "blob"; }},
      {"/store/0/2: expected a number in range", [](nlohmann::json& d) { d["store"][0][2] = 4294967297; }},
      {"/clock/fixedDeltaTime: missing", [](nlohmann::json& d) { d["clock"].erase("fixedDeltaTime"); }},
      {"/scene: expected a text", [](nlohmann::json& d) { d["scene"] = 3; }},
      {"/scene: \"../../../tmp/GamePlay\" is not a battle scene", [](nlohmann::json& d) { d["scene"] = "../../../tmp/GamePlay"; }},
      {"/scene: \"Main_MenuS\" is not a battle scene", [](nlohmann::json& d) { d["scene"] = "Main_MenuS"; }},
      {"/level: expected a mission and level from 1 to 1000", [](nlohmann::json& d) { d["mission"] = 0; }},
      {"/level: expected a mission and level from 1 to 1000", [](nlohmann::json& d) { d["level"] = 100000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const app::ReadReplay read = app::readReplay(writeEdited(c.edit));
    EXPECT_FALSE(read.replay);
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
  }
}
