/*
 * Loads templates on demand and caches those that pass a trial build, whose objects are discarded.
 * A failed template is not cached, so the next request reads the file again.
 */
#include "platform/scene/template.h"

#include <nlohmann/json.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"

namespace engine {

TemplateRef TemplateLibrary::get(std::string_view name, std::string& error) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (auto it = loading_.find(name); it != loading_.end()) return it->second;  // refers to itself
  if (!scene_file::isPlainName(name)) {
    error = "\"" + std::string(name) + "\" is not a plain template name";
    return nullptr;
  }
  const auto file = dir_ / (std::string(name) + ".json");
  try {
    auto root = std::make_shared<nlohmann::json>(scene_file::readJson(file));
    auto t = std::make_shared<Template>(std::string(name), file, root);
    // Registered before the trial build, so a reference back to this name finds it instead of
    // loading it again.
    loading_[std::string(name)] = t;
    // A trial build checks every field and reference now.
    LoadContext ctx(file.string(), this);
    // Seeded with its own name, so a template that contains a copy of itself is refused.
    ctx.setExpanding({std::string(name)});
    scene_file::buildTemplate(*root, ctx);
    loading_.erase(std::string(name));
    cache_[std::string(name)] = t;
    return t;
  } catch (const LoadError& e) {
    loading_.erase(std::string(name));
    error = e.what();
    return nullptr;
  }
}

}  // namespace engine
