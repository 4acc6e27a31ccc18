#pragma once
// The clips and animator graphs of one world, each read once by name and
// then shared. A file that is missing or malformed is refused once, with
// its file, JSON path and reason in the log, and stays missing (null) for
// the rest of the world's life: it is not read again.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/clip.h"
#include "platform/anim/graph.h"
#include "platform/scene/world.h"

namespace engine {

class LoadContext;

// One clip or graph file's text (`file` names it in messages), parsed and
// checked; null with the refusal in `error`. Never throws.
std::shared_ptr<const AnimationClip> readClipText(std::string_view text, std::string_view file, std::string_view name,
                                                  std::string& error);
std::shared_ptr<const AnimatorGraph> readGraphText(std::string_view text, std::string_view file, std::string_view name,
                                                   std::string& error);

// Scene data naming a clip or graph: the file under the context's assets
// folder must read and check, or the load fails at the current JSON path.
// A graph's states' clips are required too.
void requireClip(std::string_view name, LoadContext& ctx);
void requireGraph(std::string_view name, LoadContext& ctx);

class AnimationAssets : public WorldService {
 public:
  explicit AnimationAssets(World& world);

  // assets/clips/<name>.json, or null.
  std::shared_ptr<const AnimationClip> clip(std::string_view name);
  // assets/animators/<name>.json, or null.
  std::shared_ptr<const AnimatorGraph> graph(std::string_view name);

 private:
  template <class T> using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;
  template <class T, class Read>
  std::shared_ptr<const T> get(Cache<T>& cache, std::string_view folder, std::string_view name, Read read);

  std::filesystem::path assetsDir_;
  Cache<AnimationClip> clips_;
  Cache<AnimatorGraph> graphs_;
};

}  // namespace engine
