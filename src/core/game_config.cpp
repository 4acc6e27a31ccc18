/*
 * Loads JSON settings and falls back to built-in values when anything is wrong. readFile() finds
 * and reads the file and hands its text to parseText(); progressionOf() then checks the members.
 * Failure travels as nullopt, and the error line is written where the fault is found, so later
 * steps stay silent.
 */
#include "core/game_config.h"

#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/install_paths.h"
#include "platform/core/json_number.h"
#include "platform/core/json_parse.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game_config {
namespace {

std::filesystem::path configFile(std::string_view name) {
  const engine::World* world = engine::World::current();
  // The current world decides the folder; without one the default folder serves. "game" gives
  // config/game.json below it.
  const std::filesystem::path assets = world ? world->assetsDir() : engine::defaultAssetsDir();
  return assets / "config" / (std::string(name) + ".json");
}

// The member as a whole number of at least 1, `fallback` when absent, or
// nullopt after an error line.
std::optional<int> positiveInt(const nlohmann::json& doc, const char* member, int fallback, std::string_view name) {
  auto it = doc.find(member);
  if (it == doc.end()) return fallback;
  const std::optional<int> value = engine::json_number::as<int>(*it);
  if (!value || *value < 1) {
    engine::log::error(name, ": /", member, ": expected a whole number from 1 to ", std::numeric_limits<int>::max(),
                       ", got ", it->dump(), "; using built-in settings");
    return std::nullopt;
  }
  return value;
}

// A file with only "missions": 7 gives 7 missions and the built-in 10 levels. If it also has
// "levelsPerMission": 0, the result is the built-in 5 and 10.
Progression progressionOf(const std::optional<nlohmann::json>& doc, std::string_view name) {
  const Progression builtIn;
  if (!doc) return builtIn;
  // Both members are read before either is judged, so two bad ones are both reported in one run.
  const std::optional<int> missions = positiveInt(*doc, "missions", builtIn.missions, name);
  const std::optional<int> levels = positiveInt(*doc, "levelsPerMission", builtIn.levelsPerMission, name);
  // One bad member refuses the file: nothing of it is used.
  if (!missions || !levels) return builtIn;
  return {*missions, *levels};
}

}  // namespace

std::optional<nlohmann::json> parseText(std::string_view text, std::string_view name) {
  engine::json_parse::Result parsed = engine::json_parse::parse(text, name);
  // An array or a bare number is valid JSON too, but the members are looked up by name, which
  // needs an object.
  if (parsed.doc && !parsed.doc->is_object()) parsed.error = std::string(name) + ": /: expected a JSON object";
  if (!parsed.error.empty()) {
    engine::log::error(parsed.error, "; using built-in settings");
    return std::nullopt;
  }
  return std::move(parsed.doc);
}

std::optional<nlohmann::json> readFile(std::string_view name) {
  const auto file = configFile(name);
  std::string error;
  const std::optional<std::string> text = engine::json_parse::readText(file, error);
  if (!text) {
    engine::log::error(error, "; using built-in settings");
    return std::nullopt;
  }
  return parseText(*text, file.string());
}

Progression progressionFrom(std::string_view text, std::string_view name) {
  return progressionOf(parseText(text, name), name);
}

const Progression& progression() {
  // Initialised at the first call: the file is read and its errors are logged once, and later
  // edits to it have no effect during the run.
  static const Progression p = progressionOf(readFile("game"), configFile("game").string());
  return p;
}

}  // namespace game_config
