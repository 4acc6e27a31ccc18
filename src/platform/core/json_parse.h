#pragma once
// Parsing the game's JSON data files: the one way every loader reads JSON.
// Never throws and never ends the process. A text that is not JSON, holds a
// number no double can carry (1e400), is not UTF-8 or nests deeper than
// `maxDepth` is refused with "<name>: <json path>: line L, column C: <reason>"
// and nothing of it is returned.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json_parse {

// Arrays and objects inside each other; the game's own files stay far below.
// Also bounds every loader that walks the document recursively.
inline constexpr std::size_t kMaxDepth = 128;

struct Options {
  bool comments = false;  // allow // and /* */ comments (scene and template files)
  std::size_t maxDepth = kMaxDepth;
};

struct Result {
  std::optional<nlohmann::json> doc;  // set exactly when error is empty
  std::string error;
};

// Parses `text`; `name` (a file name, usually) starts every message.
Result parse(std::string_view text, std::string_view name, const Options& options = {});

// The whole file as text, or nullopt with "<file>: cannot be read: <why>".
std::optional<std::string> readText(const std::filesystem::path& file, std::string& error);

// readText, then parse.
Result parseFile(const std::filesystem::path& file, const Options& options = {});

}  // namespace engine::json_parse
