#pragma once
// The game's texts in the player's language. One flat JSON table per
// language (<textDir>/<code>.json: key -> UTF-8 text) and one current
// language. Static access, main thread only.
//
// Lookups never fail: a key missing in the current language falls back to
// English, and a key missing there too yields the key itself (with one
// warning per key), so a forgotten translation shows up on screen instead
// of breaking a label.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Lets lookups by string_view skip building a std::string.
struct TextKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

// One language's table from its file's text (`name` names it in messages),
// or nullopt with the refusal in `error`. Never throws.
std::optional<TextTable> parseTextTable(std::string_view text, std::string_view name, std::string& error);

class Localization {
 public:
  // The language codes, in the order of the language menu: "en", "zh-CN",
  // "nl", "ja". "en" is the fallback for texts and for unknown codes.
  static std::span<const std::string_view> languages();

  // Reads the table of every language from `textDir`, replacing what was
  // loaded before; the current language is kept. A missing or malformed
  // file is refused with an error naming the file (and the position and
  // reason for bad JSON): that language then has no table and its lookups
  // fall back to English. Returns true when every table loaded.
  // Without a call, the first lookup loads the "text" folder of
  // defaultAssetsDir().
  static bool load(const std::filesystem::path& textDir);

  // Selects one of languages(); any other code warns (once per code) and
  // selects "en".
  static void setLanguage(std::string_view code);
  static const std::string& currentLanguage();

  // The text of `key` in the current language (see the fallback above).
  static std::string text(std::string_view key);
  // The same text with each "{0}" in it replaced by `value` (a count, say),
  // so each language puts the number where its grammar wants it.
  static std::string text(std::string_view key, std::string_view value);
};

}  // namespace engine
