/*
 * Turns a setting name into its address through a map that is filled on the first lookup and kept
 * for the rest of the run. Opening a link uses the same lookup, so an unknown name logs its
 * warning and opens nothing.
 */
#include "core/links.h"

#include <map>

#include <nlohmann/json.hpp>

#include "core/game_config.h"
#include "platform/log/log.h"
#include "platform/net/links.h"

namespace links {
namespace {

std::map<std::string, std::string, std::less<>> load() {
  std::map<std::string, std::string, std::less<>> found;
  const std::optional<nlohmann::json> doc = game_config::readFile("links");
  if (!doc) return found;
  // Values that are not text are left out, so such a name later reads as missing.
  for (const auto& [name, value] : doc->items())
    if (value.is_string()) found.emplace(name, value.get<std::string>());
  return found;
}

const std::map<std::string, std::string, std::less<>>& settings() {
  static const auto all = load();
  return all;
}

}  // namespace

std::string address(std::string_view name) {
  const auto& all = settings();
  // The map's std::less<> lets find take the string_view without building a string.
  if (auto it = all.find(name); it != all.end()) return it->second;
  engine::log::warningOnce(std::string("links:").append(name), "assets/config/links.json: no link setting \"", name,
                           "\"");
  return {};
}

void open(std::string_view name) {
  const std::string url = address(name);
  if (!url.empty()) engine::net::openLink(url);
}

}  // namespace links
