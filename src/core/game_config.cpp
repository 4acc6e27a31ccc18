#include "core/game_config.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/install_paths.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game_config {
namespace {

std::filesystem::path configFile(std::string_view name) {
  const engine::World* world = engine::World::current();
  const std::filesystem::path assets = world ? world->assetsDir() : engine::defaultAssetsDir();
  return assets / "config" / (std::string(name) + ".json");
}

int positiveInt(const nlohmann::json& doc, const char* member, int fallback, const std::filesystem::path& file) {
  auto it = doc.find(member);
  if (it == doc.end()) return fallback;
  if (!it->is_number_integer() || it->get<int>() < 1) {
    engine::log::error(file.string(), ": /", member, ": expected a whole number of at least 1; using ", fallback);
    return fallback;
  }
  return it->get<int>();
}

}  // namespace

Progression readProgression() {
  Progression p;
  const auto file = configFile("game");
  const std::optional<nlohmann::json> read = readFile("game");
  if (!read) return p;
  const nlohmann::json& doc = *read;
  p.missions = positiveInt(doc, "missions", p.missions, file);
  p.levelsPerMission = positiveInt(doc, "levelsPerMission", p.levelsPerMission, file);
  return p;
}

std::optional<nlohmann::json> readFile(std::string_view name) {
  const auto file = configFile(name);
  std::ifstream in(file);
  if (!in) {
    engine::log::error(file.string(), ": cannot be read; using built-in settings");
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::log::error(file.string(), ": not a JSON object; using built-in settings");
    return std::nullopt;
  }
  return doc;
}

const Progression& progression() {
  static const Progression p = readProgression();
  return p;
}

}  // namespace game_config
