#include "platform/anim/assets.h"

#include "platform/log/log.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"

namespace engine {

AnimationAssets::AnimationAssets(World& world) : assetsDir_(world.assetsDir()) {}

std::shared_ptr<const AnimationClip> AnimationAssets::clip(std::string_view name) {
  return get(clips_, "clips", name, parseClip);
}

std::shared_ptr<const AnimatorGraph> AnimationAssets::graph(std::string_view name) {
  return get(graphs_, "animators", name, parseGraph);
}

template <class T, class Parse>
std::shared_ptr<const T> AnimationAssets::get(Cache<T>& cache, std::string_view folder, std::string_view name,
                                              Parse parse) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::filesystem::path file = assetsDir_ / folder / (std::string(name) + ".json");
  std::shared_ptr<const T> loaded;
  try {
    if (!scene_file::isPlainName(name)) throw LoadError("\"" + std::string(name) + "\" is not a plain file name");
    LoadContext ctx(file.string(), nullptr);
    loaded = std::make_shared<const T>(parse(std::string(name), scene_file::readJson(file), ctx));
  } catch (const LoadError& e) {
    log::error("refused ", folder, " asset \"", name, "\": ", e.what());
  } catch (const std::exception& e) {  // a reading fault the checks missed: still a refusal
    log::error("refused ", folder, " asset \"", name, "\": ", file.string(), ": ", e.what());
  }
  cache.emplace(std::string(name), loaded);
  return loaded;
}

}  // namespace engine
