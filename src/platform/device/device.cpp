/*
 * Keeps the device flags, the background event and a calendar clock for the rest of the program.
 * The flags live in one static state that the setters write and the getters read back. Date
 * arithmetic turns the fields into seconds by the local zone's rules, adds there and turns the sum
 * back, so month lengths and clock changes are left to the C library. The culture text is read by
 * a small cursor whose failure flag is checked once, after the last field.
 */
#include "platform/device/device.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {
namespace {

struct DeviceState {
  bool backPressed = false;
  bool devMode = false;
  bool autoRotate = false;
  bool quitRequested = false;
  bool keepScreenOn = false;
  std::optional<DateTime> clockOverride;
  Event<> sentToBackground;
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

constexpr DateTime kEarliest{};
constexpr DateTime kLatest{9999, 12, 31, 23, 59, 59};
constexpr std::int64_t kSecondsPerHour = 3600;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; isValid tests it before calling.
int daysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::int64_t toLocalSeconds(const DateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;  // let the zone's rules decide
  return std::mktime(&tm);
}

DateTime fromLocalSeconds(std::int64_t seconds) {
  std::time_t t = seconds;
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both signs agree, so the sign of b tells which end was passed.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  // Neither factor is 0 after an overflow, so equal signs mean the true product was too large and
  // unlike signs that it was too small.
  return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max()
                            : std::numeric_limits<std::int64_t>::min();
}

// Reads the culture text field by field. The first mismatch sticks, so the
// caller checks once at the end.
class CultureTextReader {
 public:
  explicit CultureTextReader(std::string_view text) : rest_(text) {}

  // M, d and h: one or two digits, no leading zero.
  int shortNumber() {
    if (!rest_.empty() && rest_.front() == '0') failed_ = true;
    // The second character decides the width: "12/" reads as 12 and "7/4" as 7. Empty text asks
    // for one digit, which fixedNumber then refuses.
    int digits = rest_.size() >= 2 && isDigit(rest_[1]) ? 2 : 1;
    return fixedNumber(digits);
  }

  // mm, ss and yyyy: exactly `digits` digits.
  int fixedNumber(int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i) {
      if (rest_.empty() || !isDigit(rest_.front())) {
        // The caller goes on reading with 0 in this field; the flag is not reset, so readAll still
        // refuses the text.
        failed_ = true;
        return 0;
      }
      value = value * 10 + (rest_.front() - '0');
      rest_.remove_prefix(1);
    }
    return value;
  }

  void expect(std::string_view literal) {
    if (rest_.starts_with(literal)) {
      rest_.remove_prefix(literal.size());
    } else {
      failed_ = true;
    }
  }

  // "AM" or "PM"; true for PM.
  bool isAfternoon() {
    if (rest_.starts_with("PM")) {
      rest_.remove_prefix(2);
      return true;
    }
    expect("AM");
    return false;
  }

  bool readAll() const { return !failed_ && rest_.empty(); }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view rest_;
  bool failed_ = false;
};

}  // namespace

DateTime DateTime::now() {
  if (state().clockOverride) return *state().clockOverride;
  return fromLocalSeconds(std::time(nullptr));
}

bool DateTime::isValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59;
}

DateTime DateTime::plusSeconds(std::int64_t seconds) const {
  auto target = saturatingAdd(toLocalSeconds(*this), seconds);
  // The sum is saturated, not wrapped, so a huge step of either sign stops at one of these two
  // ends before it is turned back into fields.
  if (target <= toLocalSeconds(kEarliest)) return kEarliest;
  if (target >= toLocalSeconds(kLatest)) return kLatest;
  return fromLocalSeconds(target);
}

DateTime DateTime::plusHours(std::int64_t hours) const {
  return plusSeconds(saturatingMultiply(hours, kSecondsPerHour));
}

// Elapsed seconds, not the difference between clock readings: noon to noon across a night that
// skips an hour gives 82800, not 86400.
std::int64_t DateTime::secondsBetween(const DateTime& from, const DateTime& to) {
  return toLocalSeconds(to) - toLocalSeconds(from);
}

std::string DateTime::toCultureText() const {
  // Hours 0 and 12 both print as 12, and 13 prints as 1.
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", month, day, year, hour12, minute,
                second, hour < 12 ? "AM" : "PM");
  return text;
}

std::optional<DateTime> DateTime::parseCultureText(std::string_view text) {
  CultureTextReader in(text);
  DateTime t;
  t.month = in.shortNumber();
  in.expect("/");
  t.day = in.shortNumber();
  in.expect("/");
  t.year = in.fixedNumber(4);
  in.expect(" ");
  int hour12 = in.shortNumber();
  in.expect(":");
  t.minute = in.fixedNumber(2);
  in.expect(":");
  t.second = in.fixedNumber(2);
  in.expect(" ");
  bool afternoon = in.isAfternoon();
  if (!in.readAll() || hour12 < 1 || hour12 > 12) return std::nullopt;
  // 12 % 12 is 0, so 12 AM becomes 0 and 12 PM becomes 12, while 3 PM becomes 15.
  t.hour = hour12 % 12 + (afternoon ? 12 : 0);
  // Catches text of the right shape that names no real date, such as 2/30.
  if (!t.isValid()) return std::nullopt;
  return t;
}

void Device::setBackPressed(bool pressed) { state().backPressed = pressed; }
bool Device::backPressed() { return state().backPressed; }

Event<>& Device::onSentToBackground() { return state().sentToBackground; }

void Device::setDevMode(bool on) { state().devMode = on; }
bool Device::devMode() { return state().devMode; }

void Device::setAutoRotate(bool on) { state().autoRotate = on; }
bool Device::autoRotate() { return state().autoRotate; }

void Device::requestQuit() { state().quitRequested = true; }
bool Device::quitRequested() { return state().quitRequested; }
void Device::clearQuitRequest() { state().quitRequested = false; }

// An empty value hands now() back to the system clock.
void Device::setClockOverride(std::optional<DateTime> fixed) { state().clockOverride = fixed; }

void Device::setKeepScreenOn(bool on) { state().keepScreenOn = on; }
bool Device::keepScreenOn() { return state().keepScreenOn; }

}  // namespace engine
