#include "platform/text/localization.h"

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/install_paths.h"
#include "platform/log/log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kLanguages = {"en", "zh-CN", "nl", "ja"};
constexpr std::string_view kFallbackLanguage = "en";

// Lets lookups by string_view skip building a std::string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

struct LocalizationState {
  bool loaded = false;
  std::map<std::string, Table, std::less<>> tables;  // by language code; none for a refused file
  std::string current{kFallbackLanguage};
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

// nlohmann's messages start with "[json.exception.parse_error.101] "; the
// rest ("parse error at line 3, column 1: ...") is what a person needs.
std::string reasonOf(const nlohmann::json::exception& e) {
  std::string_view what = e.what();
  auto end = what.find("] ");
  return std::string(end == std::string_view::npos ? what : what.substr(end + 2));
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<Table> tableFrom(const nlohmann::json& doc, const std::filesystem::path& file) {
  if (!doc.is_object()) {
    log::error("text table ", file.string(), ": expected an object of key -> text, found ",
               doc.type_name());
    return std::nullopt;
  }
  Table table;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      log::error("text table ", file.string(), ": at \"", key, "\": expected a string, found ",
                 value.type_name());
      return std::nullopt;
    }
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

std::optional<Table> readTable(const std::filesystem::path& file) {
  auto content = readFile(file);
  if (!content) {
    log::error("text table ", file.string(), ": cannot be read");
    return std::nullopt;
  }
  try {
    return tableFrom(nlohmann::json::parse(*content), file);
  } catch (const nlohmann::json::exception& e) {
    log::error("text table ", file.string(), ": ", reasonOf(e));
    return std::nullopt;
  }
}

void ensureLoaded() {
  if (!state().loaded) Localization::load(defaultAssetsDir() / "text");
}

const std::string* find(std::string_view language, std::string_view key) {
  const auto& tables = state().tables;
  auto table = tables.find(language);
  if (table == tables.end()) return nullptr;
  auto entry = table->second.find(key);
  return entry == table->second.end() ? nullptr : &entry->second;
}

}  // namespace

std::span<const std::string_view> Localization::languages() { return kLanguages; }

bool Localization::load(const std::filesystem::path& textDir) {
  auto& s = state();
  s.loaded = true;
  s.tables.clear();
  for (auto code : kLanguages) {
    auto file = textDir / (std::string(code) + ".json");
    if (auto table = readTable(file)) s.tables.emplace(code, std::move(*table));
  }
  return s.tables.size() == kLanguages.size();
}

void Localization::setLanguage(std::string_view code) {
  if (!isKnownLanguage(code)) {
    log::warningOnce(log::cat("localization.language:", code), "unknown language code \"", code,
                     "\"; using ", kFallbackLanguage);
    code = kFallbackLanguage;
  }
  state().current = code;
}

const std::string& Localization::currentLanguage() { return state().current; }

std::string Localization::text(std::string_view key) {
  ensureLoaded();
  if (auto text = find(state().current, key)) return *text;
  if (auto text = find(kFallbackLanguage, key)) return *text;
  log::warningOnce(log::cat("localization.key:", key), "no text for \"", key,
                   "\" in any language; showing the key");
  return std::string(key);
}

}  // namespace engine
