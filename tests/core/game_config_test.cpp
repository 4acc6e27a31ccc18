// game.json as the hub reads it: a file with any member that is not a
// usable whole number is refused whole, with its path, and the built-in
// values stand.

#include <gtest/gtest.h>

#include <string>

#include "core/game_config.h"
#include "core/game_services_config.h"
#include "platform/log/log.h"

namespace {

// One file text with the values expected from it. In the rows below 5 missions and 10 levels are
// the built-in values, so that pair marks a refused file.
struct ConfigCase {
  const char* text;
  int missions, levelsPerMission;
  const char* says;  // in the error line; empty: no error
};

class GameConfigFile : public testing::TestWithParam<ConfigCase> {};

TEST_P(GameConfigFile, GivesItsValuesOrIsRefusedWithPathAndReason) {
  const ConfigCase& c = GetParam();
  // The captured log is shared by the whole program, so lines left by an earlier case would
  // otherwise be searched too.
  engine::log::clearCaptured();
  const game_config::Progression p = game_config::progressionFrom(c.text, "game.json");
  EXPECT_EQ(p.missions, c.missions);
  EXPECT_EQ(p.levelsPerMission, c.levelsPerMission);
  const std::string& log = engine::log::captured();
  // A row with a message needs only that part of the log to match. A row without one looks for the
  // error tag instead, because searching for an empty text would succeed in any log.
  if (*c.says) EXPECT_NE(log.find(c.says), std::string::npos) << log;
  else EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

// A missing member and a bad one differ: with only missions given, 3 is kept and the levels fall
// back to 10, but a bad levelsPerMission also discards the good 3 beside it. 1e400 is too large
// for a double, so it fails while the text is being parsed, and the message gives a position:
// column 18 is the last character of the number.
INSTANTIATE_TEST_SUITE_P(
    Files, GameConfigFile,
    testing::Values(ConfigCase{R"({"missions": 3, "levelsPerMission": 7})", 3, 7, ""},
                    ConfigCase{R"({"missions": 3})", 3, 10, ""},
                    // 4294967297 is 2^32 + 1: cut to an int it would be 1
                    ConfigCase{R"({"missions": 3, "levelsPerMission": 4294967297})", 5, 10,
                               "game.json: /levelsPerMission: expected a whole number from 1 to 2147483647, got 4294967297"},
                    ConfigCase{R"({"missions": -1})", 5, 10, "game.json: /missions: expected a whole number from 1"},
                    ConfigCase{R"({"missions": 2.5})", 5, 10, "game.json: /missions: expected a whole number from 1"},
                    ConfigCase{R"({"missions": 1e400})", 5, 10, "game.json: /missions: line 1, column 18: number overflow"},
                    ConfigCase{R"([5, 10])", 5, 10, "game.json: /: expected a JSON object"}));

}  // namespace

namespace {

// One settings text with the two values expected from it. The refused rows expect 1 second and an
// empty board name, which are the defaults.
struct ServicesCase {
  const char* text;
  double signInSeconds;
  const char* menuLeaderboard;
  const char* says;  // in the error line; empty: no error
};

class GameServicesFile : public testing::TestWithParam<ServicesCase> {};

TEST_P(GameServicesFile, GivesItsSettingsOrIsRefusedWholeWithPathAndReason) {
  const ServicesCase& c = GetParam();
  engine::log::clearCaptured();
  const game_config::GameServices s = game_config::gameServicesFrom(c.text, "gameservices.json");
  EXPECT_EQ(s.provider.signInSeconds, c.signInSeconds);
  EXPECT_EQ(s.menuLeaderboard, c.menuLeaderboard);
  const std::string& log = engine::log::captured();
  EXPECT_NE(log.find(c.says), std::string::npos) << log;
}

// The first row is reported but not refused: its two settings are well formed and kept, and only
// the number of achievements is complained about. In the other rows a member of the wrong type,
// even deep inside the achievements list, throws away the valid "board" as well. The path in the
// message counts list entries from 0.
INSTANTIATE_TEST_SUITE_P(
    Files, GameServicesFile,
    testing::Values(ServicesCase{R"({"signInSeconds": 2, "menuLeaderboard": "board"})", 2, "board",
                                 "gameservices.json: /achievements: expected the five score achievements, found 0"},
                    ServicesCase{R"({"signInSeconds": "2", "menuLeaderboard": "board"})", 1, "",
                                 "gameservices.json: /signInSeconds: expected a number of seconds, 0 or more, got \"2\""},
                    ServicesCase{R"({"menuLeaderboard": "board", "achievements": [{"id": 400}]})", 1, "",
                                 "gameservices.json: /achievements/0/id: expected a string"},
                    ServicesCase{R"({"menuLeaderboard": "board", "achievements": ["Survivor"]})", 1, "",
                                 "gameservices.json: /achievements/0: expected an object"},
                    ServicesCase{R"({"signInSeconds": 1e400})", 1, "", "gameservices.json: /signInSeconds: line 1"}));

}  // namespace
