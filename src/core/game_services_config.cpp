/*
 * Turns the game-services JSON into a GameServices value, all or nothing. A parsed document goes
 * first through misfit, which checks the type of the members it knows, and only then are its
 * values copied over the defaults, so the copying code can convert without checking again. The
 * shared settings and the text-taking variant both run through gameServicesOf and differ only in
 * where the document comes from.
 */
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

// The first member that is not what it must be, as "/path: expected ...";
// empty when every member fits.
std::string misfit(const nlohmann::json& doc) {
  using Check = bool (*)(const nlohmann::json&);
  // One row per known member. The lambdas capture nothing, so they convert to plain function
  // pointers, and the number row tests the type before get<double>, which would throw on a string.
  const struct {
    const char* member;
    Check fits;
    const char* expected;
  } members[] = {
      {"signInSeconds", [](const nlohmann::json& j) { return j.is_number() && j.get<double>() >= 0; },
       "a number of seconds, 0 or more"},
      {"signInFails", [](const nlohmann::json& j) { return j.is_boolean(); }, "true or false"},
      {"achievements", [](const nlohmann::json& j) { return j.is_array(); }, "an array"},
      {"menuLeaderboard", [](const nlohmann::json& j) { return j.is_string(); }, "a string"},
      {"stageLeaderboard", [](const nlohmann::json& j) { return j.is_string(); }, "a string"},
  };
  // Absent members pass, as every one is optional. The first bad row in table order wins: a
  // signInSeconds of -2 gives "/signInSeconds: expected a number of seconds, 0 or more, got -2".
  for (const auto& m : members)
    if (auto it = doc.find(m.member); it != doc.end() && !m.fits(*it))
      return "/" + std::string(m.member) + ": expected " + m.expected + ", got " + it->dump();
  // The table has already proved this is an array, so indexing is valid. A title of 7 in the third
  // entry gives "/achievements/2/title: expected a string"; an entry may leave fields out.
  if (auto it = doc.find("achievements"); it != doc.end())
    for (std::size_t i = 0; i < it->size(); ++i)
      for (const char* member : {"id", "title", "description"}) {
        const nlohmann::json& entry = (*it)[i];
        if (!entry.is_object()) return "/achievements/" + std::to_string(i) + ": expected an object";
        if (auto field = entry.find(member); field != entry.end() && !field->is_string())
          return "/achievements/" + std::to_string(i) + "/" + member + ": expected a string";
      }
  return {};
}

GameServices gameServicesOf(const std::optional<nlohmann::json>& doc, std::string_view name) {
  GameServices s;
  if (!doc) return s;
  if (const std::string wrong = misfit(*doc); !wrong.empty()) {
    // Nothing of a malformed file is used.
    engine::log::error(name, ": ", wrong, "; using built-in settings");
    return s;
  }
  // From here the types are known to fit, and a member that is absent leaves its default in place.
  if (auto it = doc->find("signInSeconds"); it != doc->end()) s.provider.signInSeconds = it->get<double>();
  if (auto it = doc->find("signInFails"); it != doc->end()) s.provider.signInFails = it->get<bool>();
  if (auto it = doc->find("achievements"); it != doc->end())
    for (const auto& entry : *it) s.provider.achievements.push_back(achievementFrom(entry));
  s.menuLeaderboard = textAt(*doc, "menuLeaderboard", "");
  s.stageLeaderboard = textAt(*doc, "stageLeaderboard", "");
  s.provider.leaderboards = {s.menuLeaderboard, s.stageLeaderboard};
  // A wrong count is only logged: with four entries, all four are still handed to the provider.
  if (s.provider.achievements.size() != 5)
    engine::log::error(name, ": /achievements: expected the five score achievements, found ",
                       s.provider.achievements.size());
  return s;
}

}  // namespace

GameServices gameServicesFrom(std::string_view text, std::string_view name) {
  return gameServicesOf(parseText(text, name), name);
}

const GameServices& gameServices() {
  // Built on the first call and kept for the run, so later changes to the file are not picked up
  // and the returned reference stays valid.
  static const GameServices s = gameServicesOf(readFile("gameservices"), "assets/config/gameservices.json");
  return s;
}

}  // namespace game_config
