#include "core/game_services_config.h"

#include <nlohmann/json.hpp>

#include "core/game_config.h"
#include "platform/log/log.h"

namespace game_config {
namespace {

std::string textAt(const nlohmann::json& doc, const char* member, const std::string& fallback) {
  auto it = doc.find(member);
  return it != doc.end() && it->is_string() ? it->get<std::string>() : fallback;
}

engine::gameservices::AchievementInfo achievementFrom(const nlohmann::json& entry) {
  return {textAt(entry, "id", ""), textAt(entry, "title", ""), textAt(entry, "description", "")};
}

GameServices load() {
  GameServices s;
  const std::optional<nlohmann::json> doc = readFile("gameservices");
  if (!doc) return s;
  if (auto it = doc->find("signInSeconds"); it != doc->end() && it->is_number() && it->get<double>() >= 0)
    s.provider.signInSeconds = it->get<double>();
  if (auto it = doc->find("signInFails"); it != doc->end() && it->is_boolean()) s.provider.signInFails = it->get<bool>();
  if (auto it = doc->find("achievements"); it != doc->end() && it->is_array())
    for (const auto& entry : *it)
      if (entry.is_object()) s.provider.achievements.push_back(achievementFrom(entry));
  s.menuLeaderboard = textAt(*doc, "menuLeaderboard", "");
  s.stageLeaderboard = textAt(*doc, "stageLeaderboard", "");
  s.provider.leaderboards = {s.menuLeaderboard, s.stageLeaderboard};
  if (s.provider.achievements.size() != 5)
    engine::log::error("assets/config/gameservices.json: /achievements: expected the five score achievements, found ",
                       s.provider.achievements.size());
  return s;
}

}  // namespace

const GameServices& gameServices() {
  static const GameServices s = load();
  return s;
}

}  // namespace game_config
