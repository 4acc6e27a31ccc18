#pragma once
// What the game asks of the device: the back key, the development flag,
// quitting, and the local date and time. Static access, main thread only.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace engine {

// A local wall-clock date and time, to the second. The default value,
// 1/1/0001 00:00:00, is the earliest one; the latest is 12/31/9999 23:59:59.
//
// Arithmetic converts through std::mktime in the local time zone (the TZ
// the process runs in), so durations are real elapsed seconds, also across
// a daylight-saving change: from 00:00 to 04:00 on the night clocks go
// forward is 3 h. A wall time that the change skips counts as the moment
// std::mktime maps it to (glibc: one hour later); one that occurs twice
// when clocks go back is taken in either offset.
struct DateTime {
  int year = 1;    // 1..9999
  int month = 1;   // 1..12
  int day = 1;     // 1..days of that month
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59

  // The device's local time, or the clock override while one is set.
  static DateTime now();

  // Every field in its range, the day existing in its month and year.
  bool isValid() const;

  // Results before the earliest or after the latest value are clamped.
  DateTime plusSeconds(std::int64_t seconds) const;
  DateTime plusHours(std::int64_t hours) const;
  // `to` − `from` in elapsed seconds (negative when `to` is earlier).
  static std::int64_t secondsBetween(const DateTime& from, const DateTime& to);

  // The en-US "general date and long time" form, "M/d/yyyy h:mm:ss AM":
  // "12/23/2026 5:40:33 AM", "1/2/2027 12:00:00 PM".
  //
  // One fixed culture, not the player's language: the text is stored (the
  // daily reward's due time) and parsed on a later run, after the player
  // may have switched language, so it must always read back the same way.
  std::string toCultureText() const;
  // Reads exactly that form back; anything else (other separators, leading
  // zeros in M, d or h, missing AM/PM, trailing text, a field out of range,
  // a day its month lacks) gives nullopt.
  static std::optional<DateTime> parseCultureText(std::string_view text);

  // Field by field, which is chronological except inside the hour that
  // repeats when clocks go back.
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

class Device {
 public:
  // Back key (Escape on desktop): the input layer reports once per frame
  // whether it went down this frame.
  static void setBackPressed(bool pressed);
  static bool backPressed();

  // The game was sent to the background: its window minimised or without
  // focus (on a phone, another app in front). Raised by the window layer
  // as it happens, between frames, before the frame loop holds the game
  // still; once per going away.
  static Event<>& onSentToBackground();

  // Development mode, the --dev flag: extra logging and tools.
  static void setDevMode(bool on);
  static bool devMode();

  // Whether the screen may turn with the device (every orientation) rather
  // than stay as the game starts; the window layer follows it.
  static void setAutoRotate(bool on);
  static bool autoRotate();

  // Asks the frame loop to end after the current frame. The loop clears the
  // request when a run starts.
  static void requestQuit();
  static bool quitRequested();
  static void clearQuitRequest();

  // Keeps the screen from dimming or sleeping (sleep timeout: never); the
  // window layer asks the system for it while this is set.
  static void setKeepScreenOn(bool on);
  static bool keepScreenOn();

  // Makes DateTime::now() return `fixed` (tests of time-based rules);
  // nullopt restores the device clock.
  static void setClockOverride(std::optional<DateTime> fixed);
};

}  // namespace engine
