#pragma once
#include <iterator>
// The stored language index ("Language") and the language code the texts
// are looked up in; an index outside the table reads as English.

inline constexpr const char* kLanguageCodes[] = {"en", "zh-CN", "nl", "ja"};

inline const char* languageCode(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kLanguageCodes)) ? kLanguageCodes[index] : "en";
}
