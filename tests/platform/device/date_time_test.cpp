/*
 * Checks calendar times: their text form in both directions, their order, arithmetic in elapsed
 * seconds, and the current time. The wall times for the round trips come from the C library in
 * UTC, so the code under test does not supply its own expectations. The arithmetic depends on the
 * time zone, so those tests share a fixture that sets TZ for the process and puts it back. The
 * clock override is also shared by the process, and the last test clears it before reading the
 * device's clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/device/device.h"

namespace engine {

// Found by the test framework through the argument's namespace; internal so
// no other test binary's printer clashes with it.
static void PrintTo(const DateTime& t, std::ostream* out) {
  *out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
       << t.second;
}

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// Every wall time of the calendar, independent of the code under test:
// UTC seconds broken down by the C library.
DateTime civilFromUtcSeconds(std::time_t seconds) {
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  // The C library counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::time_t utcSecondsOf(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  // timegm reads the fields as UTC whatever TZ says, which makes it the inverse of gmtime_r above.
  return timegm(&tm);
}

// A failed ASSERT leaves only this helper, not the test that called it. Callers in a loop
// therefore ask HasFatalFailure() and stop, or one failure would be repeated thousands of times.
void expectRoundTrip(const DateTime& t) {
  auto text = t.toCultureText();
  auto back = DateTime::parseCultureText(text);
  ASSERT_TRUE(back.has_value()) << text;
  ASSERT_EQ(*back, t) << text;
}

TEST(DateTimeCultureText, WritesAndReadsTheEnUsForm) {
  struct Case {
    DateTime time;
    std::string_view text;
  };
  // Hours 0 and 12 are both written as 12 and only AM or PM tells them apart, while 13 becomes 1
  // PM. Minutes, seconds and the year are padded with zeros; month, day and hour are not.
  const Case cases[] = {
      {{2026, 12, 23, 5, 40, 33}, "12/23/2026 5:40:33 AM"},
      {{2027, 1, 2, 12, 0, 0}, "1/2/2027 12:00:00 PM"},
      {{2026, 3, 1, 0, 0, 0}, "3/1/2026 12:00:00 AM"},     // midnight
      {{2026, 3, 1, 0, 59, 59}, "3/1/2026 12:59:59 AM"},
      {{2026, 3, 1, 1, 0, 0}, "3/1/2026 1:00:00 AM"},
      {{2026, 7, 4, 11, 59, 59}, "7/4/2026 11:59:59 AM"},
      {{2026, 7, 4, 12, 59, 59}, "7/4/2026 12:59:59 PM"},  // noon hour
      {{2026, 7, 4, 13, 0, 0}, "7/4/2026 1:00:00 PM"},
      {{2026, 7, 4, 23, 59, 59}, "7/4/2026 11:59:59 PM"},
      {{2028, 2, 29, 18, 5, 9}, "2/29/2028 6:05:09 PM"},    // leap day
      {{1, 1, 1, 0, 0, 0}, "1/1/0001 12:00:00 AM"},         // earliest
      {{9999, 12, 31, 23, 59, 59}, "12/31/9999 11:59:59 PM"},  // latest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.time.toCultureText(), c.text);
    EXPECT_EQ(DateTime::parseCultureText(c.text), std::optional(c.time));
  }
}

TEST(DateTimeCultureText, RoundTripsEverySecondOfADay) {
  // A leap day is used, so all 86400 times are also read back with 2/29 as the date.
  auto start = utcSecondsOf(2028, 2, 29);
  for (std::time_t s = 0; s < kDay; ++s) {
    expectRoundTrip(civilFromUtcSeconds(start + s));
    if (HasFatalFailure()) return;
  }
}

// A prime step reaches every day of the year at ever different times.
TEST(DateTimeCultureText, RoundTripsASampleAcrossCommonAndLeapYears) {
  for (int year : {2026, 2028}) {
    auto start = utcSecondsOf(year, 1, 1);
    auto end = utcSecondsOf(year + 1, 1, 1);
    for (auto s = start; s < end; s += 997) {
      expectRoundTrip(civilFromUtcSeconds(s));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(DateTimeCultureText, RefusesAnythingElse) {
  // The entry with an explicit length of 20 keeps its NUL as the last character. Without the
  // length the view would end before it, leaving 19 characters of valid text.
  const std::string_view texts[] = {
      "",
      "garbage",
      "13/1/2026 1:00:00 AM",    // month 13
      "0/1/2026 1:00:00 AM",     // month 0
      "1/0/2026 1:00:00 AM",     // day 0
      "2/30/2026 1:00:00 AM",    // Feb 30
      "2/29/2026 1:00:00 AM",    // not a leap year
      "4/31/2026 1:00:00 AM",    // April has 30 days
      "1/32/2026 1:00:00 AM",
      "1/1/0000 1:00:00 AM",     // before year 1
      "1/1/2026 0:00:00 AM",     // the 12-hour clock has no 0
      "1/1/2026 13:00:00 PM",
      "1/1/2026 1:60:00 AM",
      "1/1/2026 1:00:60 AM",
      "1/1/2026 1:0:00 AM",      // mm needs two digits
      "1/1/2026 1:00:0 AM",
      "01/1/2026 1:00:00 AM",    // no leading zeros in M, d, h
      "1/01/2026 1:00:00 AM",
      "1/1/2026 01:00:00 AM",
      "1/1/26 1:00:00 AM",       // yyyy needs four digits
      "1/1/20261 1:00:00 AM",
      "1/1/2026 1:00:00",        // no AM/PM
      "1/1/2026 1:00:00 am",
      "1/1/2026 1:00:00AM",
      "1/1/2026 1:00:00 AM ",    // trailing junk
      "1/1/2026 1:00:00 AMX",
      std::string_view("1/1/2026 1:00:00 AM\0", 20),
      " 1/1/2026 1:00:00 AM",
      "1-1-2026 1:00:00 AM",
      "1/1/2026T1:00:00 AM",
      "1/1/-202 1:00:00 AM",
      "2026-01-01 01:00:00",
  };
  for (auto text : texts) {
    EXPECT_EQ(DateTime::parseCultureText(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(DateTime, OrdersChronologically) {
  struct Case {
    DateTime earlier, later;
  };
  // In the first four pairs the earlier time has the larger values in its smaller fields, such as
  // 12/31 against 1/1. A comparison that does not weigh the year first, then the month and so on
  // down, gets them wrong.
  const Case cases[] = {
      {{2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}},
      {{2026, 1, 31, 12, 0, 0}, {2026, 2, 1, 0, 0, 0}},
      {{2026, 5, 1, 23, 59, 59}, {2026, 5, 2, 0, 0, 0}},
      {{2026, 5, 1, 11, 59, 59}, {2026, 5, 1, 12, 0, 0}},
      {{2026, 5, 1, 12, 0, 0}, {2026, 5, 1, 12, 0, 1}},
  };
  for (const auto& [earlier, later] : cases) {
    EXPECT_LT(earlier, later);
    EXPECT_GT(later, earlier);
    EXPECT_NE(earlier, later);
  }
  EXPECT_EQ((DateTime{2026, 5, 1, 12, 0, 0}), (DateTime{2026, 5, 1, 12, 0, 0}));
}

// Arithmetic in a zone with daylight saving (central European rules, given
// as a POSIX rule so no time-zone database is needed): 2026 goes forward
// on 3/29 at 2:00 and back on 10/25 at 3:00.
class DateTimeInEurope : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, since setenv may invalidate the pointer that getenv returned. An empty
    // saved_ means TZ was not set at all.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    // POSIX counts offsets westward, so -1 is one hour ahead of UTC. The 5 in each rule means the
    // last such week and the 0 means Sunday; a change without a given time happens at 2:00.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // localtime_r need not look at TZ again by itself, so the C library is told to read the new
    // rule.
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      // Removed rather than set to empty text, because an empty TZ selects UTC instead of the
      // system's own zone.
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(DateTimeInEurope, AddsAndMeasuresElapsedSecondsAcrossBoundaries) {
  struct Case {
    std::string_view name;
    DateTime from;
    std::int64_t seconds;
    DateTime expected;
  };
  // Going forward, four hours from 0:00 pass 1:00, 3:00 and 4:00 and reach 5:00, as 2:00 does not
  // exist. Going back, they pass 1:00, 2:00 and 2:00 again and reach 3:00. No row starts or ends
  // inside the repeated hour, where one wall time names two instants.
  const Case cases[] = {
      {"into the next month", {2026, 1, 31, 23, 59, 59}, 1, {2026, 2, 1, 0, 0, 0}},
      {"into the next year", {2026, 12, 31, 23, 0, 0}, kHour, {2027, 1, 1, 0, 0, 0}},
      {"back into last month", {2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 23, 59, 59}},
      {"onto a leap day", {2028, 2, 28, 12, 0, 0}, kDay, {2028, 2, 29, 12, 0, 0}},
      {"over a common February", {2026, 2, 28, 12, 0, 0}, kDay, {2026, 3, 1, 12, 0, 0}},
      {"clocks go forward", {2026, 3, 29, 0, 0, 0}, 4 * kHour, {2026, 3, 29, 5, 0, 0}},
      {"a day over going forward", {2026, 3, 28, 20, 0, 0}, kDay, {2026, 3, 29, 21, 0, 0}},
      {"clocks go back", {2026, 10, 25, 0, 0, 0}, 4 * kHour, {2026, 10, 25, 3, 0, 0}},
      {"a day over going back", {2026, 10, 24, 20, 0, 0}, kDay, {2026, 10, 25, 19, 0, 0}},
      {"a whole year", {2026, 6, 15, 8, 30, 0}, 365 * kDay, {2027, 6, 15, 8, 30, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.from.plusSeconds(c.seconds), c.expected);
    // Measuring must undo the adding, and swapping the two times must only change the sign.
    EXPECT_EQ(DateTime::secondsBetween(c.from, c.expected), c.seconds);
    EXPECT_EQ(DateTime::secondsBetween(c.expected, c.from), -c.seconds);
  }
}

TEST_F(DateTimeInEurope, PlusHoursCountsElapsedHours) {
  DateTime evening{2026, 3, 28, 20, 0, 0};
  // The night ahead loses an hour, so 24 elapsed hours end at 21:00. The night before has no
  // change and gives 20:00 again.
  EXPECT_EQ(evening.plusHours(24), (DateTime{2026, 3, 29, 21, 0, 0}));
  EXPECT_EQ(evening.plusHours(-24), (DateTime{2026, 3, 27, 20, 0, 0}));
}

TEST_F(DateTimeInEurope, ClampsToTheRepresentableRange) {
  // The default value doubles as the lower bound, so going back from it must return it unchanged.
  const DateTime earliest{};
  const DateTime latest{9999, 12, 31, 23, 59, 59};
  struct Case {
    DateTime from;
    std::int64_t hours;
    DateTime expected;
  };
  // The largest and smallest hour counts do not fit in 64 bits once multiplied by 3600, so the
  // limit has to hold without that product wrapping round.
  const Case cases[] = {
      {earliest, -1, earliest},
      {latest, 1, latest},
      {{2026, 1, 1, 0, 0, 0}, std::numeric_limits<std::int64_t>::max(), latest},
      {{2026, 1, 1, 0, 0, 0}, std::numeric_limits<std::int64_t>::min(), earliest},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.from.plusHours(c.hours), c.expected) << testing::PrintToString(c.from) << " + " << c.hours << " h";
  }
}

TEST(DateTimeNow, FollowsTheClockOverride) {
  DateTime fixed{2026, 12, 23, 5, 40, 33};
  Device::setClockOverride(fixed);
  EXPECT_EQ(DateTime::now(), fixed);

  // Goes back to the device's clock, for the rest of this test and for later tests in the same
  // process.
  Device::setClockOverride(std::nullopt);
  // Read before now(), so the elapsed time should not be negative. Up to two seconds are allowed
  // for a tick or a slow machine between the two readings.
  std::time_t before = std::time(nullptr);
  std::tm local{};
  localtime_r(&before, &local);
  DateTime device{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
  auto elapsed = DateTime::secondsBetween(device, DateTime::now());
  EXPECT_GE(elapsed, 0);
  EXPECT_LE(elapsed, 2);
}

}  // namespace
}  // namespace engine
