/*
 * Checks the text tables at two levels: the JSON files the game ships are read directly and
 * searched for the keys and endings the game relies on, while lookups, fallbacks and load errors
 * are tested through Localization on small fixture tables. The tables and the current language are
 * static state shared by the tests, and load() keeps the language, so the tests load the tables
 * they need and their fixtures go back to English in TearDown. Tests that judge messages have the
 * log capture cleared first.
 */
#include "platform/text/localization.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedDir = fs::path(GRIMFIELD_ASSETS_DIR) / "text";
const fs::path kFixtureDir = fs::path(GRIMFIELD_TEST_DATA) / "text";

// Every key the game looks up: "key_" + each member of the label and button
// enumerations, and the keys the battle, the daily reward and the app read
// directly.
constexpr std::array<std::string_view, 45> kGameKeys = {
    // labels
    "key_congratsh", "key_congratsd", "key_failh", "key_faild", "key_gcompleted", "key_gfailed",
    "key_gpaused", "key_missions", "key_levels", "key_inapp", "key_store", "key_setting",
    "key_music", "key_sound", "key_sensitivity", "key_exith", "key_exitd", "key_hotgames",
    "key_daily", "key_day", "key_pleaseWait", "key_skip", "key_clearDes", "key_failedDes",
    "key_tips",
    // buttons ("key_setting" and "key_store" are shared with the labels)
    "key_none", "key_play", "key_more", "key_rate", "key_free", "key_medikit", "key_weapons",
    "key_back", "key_yes", "key_no", "key_video", "key_home", "key_resume", "key_restart",
    "key_testBrix", "key_next",
    // read directly
    "key_enemisCount", "key_remainingT", "key_sorry",
    // the banner shown while progress is not being saved
    "key_notSaving"};

// A missing file reads as empty input; parse() throws on that as it does on bad JSON, and gtest
// reports the exception as a failure of the test.
nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// Matches do not overlap, since the search resumes behind the last one. `needle` must not be
// empty, or the search would stay at the same place.
std::size_t occurrences(std::string_view haystack, std::string_view needle) {
  std::size_t count = 0;
  for (auto at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

class ShippedTables : public testing::TestWithParam<std::string_view> {
 protected:
  nlohmann::json readTable() const { return readJson(kShippedDir / (std::string(GetParam()) + ".json")); }
};

TEST_P(ShippedTables, HaveEveryGameKeyWithText) {
  auto table = readTable();
  for (auto key : kGameKeys) {
    SCOPED_TRACE(key);
    // Stops at the first missing key: operator[] on a mutable table would insert a null there, and
    // get<std::string>() throws on null.
    ASSERT_TRUE(table.contains(key));
    EXPECT_FALSE(table[std::string(key)].get<std::string>().empty());
  }
}

// The game appends numbers straight after these texts: "Day 3",
// "Next reward in 5:3:9", "Kills:3/24".
TEST_P(ShippedTables, PrefixTextsEndSoTheGameCanAppendNumbers) {
  auto table = readTable();
  EXPECT_TRUE(table["key_day"].get<std::string>().ends_with(' '));
  EXPECT_TRUE(table["key_remainingT"].get<std::string>().ends_with(' '));
  auto kills = table["key_enemisCount"].get<std::string>();
  // Here the colon in "Kills:3/24" comes with the appended part, so a table ending in its own,
  // plain or full-width, would show two.
  EXPECT_FALSE(kills.ends_with(':') || kills.ends_with(' ') || kills.ends_with("："));
}

// gtest asks for the languages while it registers the tests, before any of them runs, so
// languages() cannot depend on an earlier load().
INSTANTIATE_TEST_SUITE_P(AllLanguages, ShippedTables,
                         testing::ValuesIn(Localization::languages()),
                         [](const auto& info) {
                           std::string name(info.param);
                           // Test names may not contain a hyphen, so a code like "zh-CN" becomes
                           // "zhCN".
                           std::erase(name, '-');
                           return name;
                         });

TEST(Localization, LoadsTheShippedTablesWithoutErrors) {
  log::clearCaptured();
  EXPECT_TRUE(Localization::load(kShippedDir));
  EXPECT_EQ(log::captured().find("[error]"), std::string::npos) << log::captured();
}

class FixtureTables : public testing::Test {
 protected:
  void SetUp() override {
    // Loaded before the capture is cleared, so a test that expects an empty log sees only what its
    // own calls wrote.
    ASSERT_TRUE(Localization::load(kFixtureDir));
    log::clearCaptured();
  }
  void TearDown() override { Localization::setLanguage("en"); }
};

TEST_F(FixtureTables, SwitchingLanguageSwitchesTexts) {
  struct Case {
    std::string_view code;
    std::string_view play;
  };
  for (auto [code, play] : {Case{"zh-CN", "开始游戏"}, Case{"nl", "Spelen"}, Case{"ja", "プレイ"},
                            Case{"en", "Play"}}) {
    Localization::setLanguage(code);
    EXPECT_EQ(Localization::currentLanguage(), code);
    EXPECT_EQ(Localization::text("key_play"), play) << code;
  }
}

TEST_F(FixtureTables, KeyMissingInTheCurrentLanguageFallsBackToEnglish) {
  Localization::setLanguage("nl");
  EXPECT_EQ(Localization::text("key_onlyEnglish"), "Only in English");
  // A key the Dutch table does have still gives Dutch, so the fallback works key by key, and the
  // empty log below shows that it is silent.
  EXPECT_EQ(Localization::text("key_back"), "Terug");
  EXPECT_EQ(log::captured(), "");
}

TEST_F(FixtureTables, ANumberGoesIntoEverySlotOfItsLanguagesText) {
  struct Case {
    std::string_view code;
    std::string_view value;
    std::string_view shown;
  } cases[] = {{"en", "3", "3 of 3 zombies down"},
               {"ja", "12", "ゾンビ12体を倒した"},
               {"nl", "5", "5 of 5 zombies down"},      // no Dutch text: the English one, filled in
               {"en", "{0}", "{0} of {0} zombies down"}};  // a value is put in once, never read again as a slot
  for (const Case& c : cases) {
    Localization::setLanguage(c.code);
    EXPECT_EQ(Localization::text("key_count", c.value), c.shown) << c.code;
  }
  EXPECT_EQ(Localization::text("key_play", "7"), "Play") << "a text without a slot stays as it is";
}

TEST_F(FixtureTables, KeyMissingEverywhereReturnsItselfAndWarnsOnce) {
  Localization::setLanguage("ja");
  EXPECT_EQ(Localization::text("key_neverWritten"), "key_neverWritten");
  EXPECT_EQ(Localization::text("key_neverWritten"), "key_neverWritten");
  EXPECT_EQ(occurrences(log::captured(), "key_neverWritten"), 1u) << log::captured();
  EXPECT_NE(log::captured().find("[warning]"), std::string::npos);
}

TEST_F(FixtureTables, UnknownCodeSelectsEnglishAndWarnsOnce) {
  // Starts from Dutch, so that falling back to English differs from merely keeping the language as
  // it was.
  Localization::setLanguage("nl");
  Localization::setLanguage("xx-Unknown");
  Localization::setLanguage("xx-Unknown");
  EXPECT_EQ(Localization::currentLanguage(), "en");
  EXPECT_EQ(Localization::text("key_play"), "Play");
  EXPECT_EQ(occurrences(log::captured(), "xx-Unknown"), 1u) << log::captured();
}

TEST_F(FixtureTables, LoadKeepsTheCurrentLanguage) {
  Localization::setLanguage("ja");
  ASSERT_TRUE(Localization::load(kFixtureDir));
  EXPECT_EQ(Localization::currentLanguage(), "ja");
  EXPECT_EQ(Localization::text("key_play"), "プレイ");
}

// A copy of the fixture tables with the Dutch one replaced.
class BrokenDutchTable : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest runs tests side by side.
    dir_ = fs::path(testing::TempDir()) /
           log::cat("grimfield_text_", testing::UnitTest::GetInstance()->current_test_info()->name(),
                    "_", getpid());
    // copy_file() throws when the target exists, so a folder left by an earlier run with the same
    // process id has to go first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(kFixtureDir)) {
      fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
  }
  void TearDown() override {
    Localization::setLanguage("en");
    fs::remove_all(dir_);
  }
  void writeDutch(std::string_view content) {
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before load() reads it; truncation removes the previous case.
    std::ofstream(dir_ / "nl.json", std::ios::trunc | std::ios::binary) << content;
  }
  fs::path dir_;
};

TEST_F(BrokenDutchTable, IsRefusedWithFileAndReasonAndTheOtherLanguagesStillWork) {
  struct Case {
    std::string_view name;
    std::string_view content;
    std::string_view reason;  // expected in the log line
  };
  const Case cases[] = {
      {"truncated", "{ \"key_play\": \"Spelen\",\n  \"key_back\": ", "line 2, column 15"},
      {"missing comma", "{ \"key_play\": \"Spelen\" \"key_back\": \"Terug\" }", "line 1, column 33"},
      {"not an object", "[\"Spelen\"]", "expected an object"},
      {"number as text", "{ \"key_play\": 7 }", "\"key_play\": expected a string"},
      {"nested object", "{ \"key_play\": { \"nl\": \"Spelen\" } }", "\"key_play\": expected a string"},
      {"bad UTF-8", "{ \"key_play\": \"Sp\xC3\x28len\" }", "UTF-8"},
      {"empty file", "", "line 1, column 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeDutch(c.content);
    log::clearCaptured();

    EXPECT_FALSE(Localization::load(dir_));

    const auto& logged = log::captured();
    EXPECT_NE(logged.find("[error]"), std::string::npos) << logged;
    EXPECT_NE(logged.find((dir_ / "nl.json").string()), std::string::npos) << logged;
    EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
    std::cout << logged;
    Localization::setLanguage("nl");
    // The truncated table has a valid "key_play" before it breaks off, yet English shows: a
    // refused table is dropped whole, not kept up to the error.
    EXPECT_EQ(Localization::text("key_play"), "Play");
    Localization::setLanguage("ja");
    EXPECT_EQ(Localization::text("key_play"), "プレイ");
  }
}

TEST_F(BrokenDutchTable, MissingFileIsReportedAndFallsBackToEnglish) {
  fs::remove(dir_ / "nl.json");
  log::clearCaptured();
  EXPECT_FALSE(Localization::load(dir_));
  EXPECT_NE(log::captured().find("nl.json"), std::string::npos) << log::captured();
  Localization::setLanguage("nl");
  // English "Back", not "Terug": no Dutch text from an earlier load may survive one that misses
  // the file.
  EXPECT_EQ(Localization::text("key_back"), "Back");
}

}  // namespace
}  // namespace engine
