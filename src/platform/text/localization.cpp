/*
 * Turns a key into text through one table per language, held in a single shared state. Loading
 * reads and parses each file and keeps the tables that pass; a refused file leaves its language
 * without one. A lookup loads the default folder if nothing was loaded yet, then tries the current
 * language, the fallback language and finally the key itself. Choosing a language only changes the
 * stored code and reads no file.
 */
#include "platform/text/localization.h"

#include <array>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/install_paths.h"
#include "platform/core/json_parse.h"
#include "platform/log/log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kLanguages = {"en", "zh-CN", "nl", "ja"};
constexpr std::string_view kFallbackLanguage = "en";

using Table = TextTable;

struct LocalizationState {
  bool loaded = false;
  // std::less<> lets find() take a string_view without building a string.
  std::map<std::string, Table, std::less<>> tables;  // by language code; none for a refused file
  std::string current{kFallbackLanguage};
  log::OnceKeys warned;  // about these tables: forgotten when they are loaded again
};

LocalizationState& state() {
  static LocalizationState s;
  return s;
}

bool isKnownLanguage(std::string_view code) {
  for (auto known : kLanguages) {
    if (known == code) return true;
  }
  return false;
}

// One value that is not a string refuses the whole table, so a language never ends up with part of
// its file.
std::optional<Table> tableFrom(const nlohmann::json& doc, std::string_view name, std::string& error) {
  if (!doc.is_object()) {
    error = log::cat("text table ", name, ": expected an object of key -> text, found ", doc.type_name());
    return std::nullopt;
  }
  Table table;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      error = log::cat("text table ", name, ": at \"", key, "\": expected a string, found ", value.type_name());
      return std::nullopt;
    }
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

std::optional<Table> readTable(const std::filesystem::path& file) {
  std::string error;
  std::optional<Table> table;
  // parseTextTable() puts "text table" before its own errors; a read error gets that prefix here,
  // so both are logged in the same form.
  if (const std::optional<std::string> text = json_parse::readText(file, error)) table = parseTextTable(*text, file.string(), error);
  else error = "text table " + error;
  if (!table) log::error(error);
  return table;
}

void ensureLoaded() {
  if (!state().loaded) Localization::load(defaultAssetsDir() / "text");
}

// The pointer leads into the loaded table and holds only until the next load() clears it; text()
// copies the string at once.
const std::string* find(std::string_view language, std::string_view key) {
  const auto& tables = state().tables;
  auto table = tables.find(language);
  if (table == tables.end()) return nullptr;
  auto entry = table->second.find(key);
  return entry == table->second.end() ? nullptr : &entry->second;
}

}  // namespace

std::optional<TextTable> parseTextTable(std::string_view text, std::string_view name, std::string& error) {
  json_parse::Result parsed = json_parse::parse(text, name);
  if (!parsed.doc) {
    error = "text table " + parsed.error;
    return std::nullopt;
  }
  return tableFrom(*parsed.doc, name, error);
}

std::span<const std::string_view> Localization::languages() { return kLanguages; }

bool Localization::load(const std::filesystem::path& textDir) {
  auto& s = state();
  // Set before any file is read and whatever the outcome, so that lookups after a failed load do
  // not read the files again each time.
  s.loaded = true;
  s.tables.clear();
  s.warned.forget();
  for (auto code : kLanguages) {
    auto file = textDir / (std::string(code) + ".json");
    if (auto table = readTable(file)) s.tables.emplace(code, std::move(*table));
  }
  // Each code adds at most one table, so equal sizes mean that none was refused.
  return s.tables.size() == kLanguages.size();
}

void Localization::setLanguage(std::string_view code) {
  if (!isKnownLanguage(code)) {
    log::warningOnce(state().warned, log::cat("language:", code), "unknown language code \"", code,
                     "\"; using ", kFallbackLanguage);
    code = kFallbackLanguage;
  }
  state().current = code;
}

const std::string& Localization::currentLanguage() { return state().current; }

std::string Localization::text(std::string_view key) {
  ensureLoaded();
  // An entry with empty text counts as found and is returned empty, without falling back.
  if (auto text = find(state().current, key)) return *text;
  if (auto text = find(kFallbackLanguage, key)) return *text;
  log::warningOnce(state().warned, log::cat("key:", key), "no text for \"", key,
                   "\" in any language; showing the key");
  return std::string(key);
}

std::string Localization::text(std::string_view key, std::string_view value) {
  constexpr std::string_view kSlot = "{0}";
  std::string out = text(key);
  // The search goes on after the inserted value, so a value that itself contains "{0}" is not
  // expanded again and the loop ends. With "12", "{0} of {0}" becomes "12 of {0}", the search
  // resumes at 2, finds the slot at 6 and gives "12 of 12".
  for (auto at = out.find(kSlot); at != std::string::npos; at = out.find(kSlot, at + value.size()))
    out.replace(at, kSlot.size(), value);
  return out;
}

}  // namespace engine
