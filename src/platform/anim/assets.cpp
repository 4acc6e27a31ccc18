/*
 * Loads clips and animator graphs by name from JSON files, by two routes that share readAsset.
 * AnimationAssets::get caches the outcome and logs a refusal, while requireClip and requireGraph
 * check the file afresh and fail the caller's load. Parsing errors are caught in readText and
 * travel from there as a null result with a text in error.
 */
#include "platform/anim/assets.h"

#include "platform/core/json_parse.h"
#include "platform/log/log.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"

namespace engine {

AnimationAssets::AnimationAssets(World& world) : assetsDir_(world.assetsDir()) {}

std::shared_ptr<const AnimationClip> AnimationAssets::clip(std::string_view name) {
  return get(clips_, "clips", name, readClipText);
}

std::shared_ptr<const AnimatorGraph> AnimationAssets::graph(std::string_view name) {
  return get(graphs_, "animators", name, readGraphText);
}

namespace {

template <class T, class Parse>
std::shared_ptr<const T> readText(std::string_view text, std::string_view file, std::string_view name, Parse parse,
                                  std::string& error) {
  try {
    LoadContext ctx(std::string(file), nullptr);
    return std::make_shared<const T>(parse(std::string(name), scene_file::parseText(text, file), ctx));
  } catch (const LoadError& e) {
    // This text is passed on unchanged, while the handler below puts the file name in front, as a
    // general exception does not carry it.
    error = e.what();
  } catch (const std::exception& e) {  // a reading fault the checks missed: still a refusal
    error = std::string(file) + ": " + e.what();
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const AnimationClip> readClipText(std::string_view text, std::string_view file, std::string_view name,
                                                  std::string& error) {
  return readText<AnimationClip>(text, file, name, parseClip, error);
}

std::shared_ptr<const AnimatorGraph> readGraphText(std::string_view text, std::string_view file, std::string_view name,
                                                   std::string& error) {
  return readText<AnimatorGraph>(text, file, name, parseGraph, error);
}

namespace {

// <assets>/<folder>/<name>.json read and checked, or null with the reason.
template <class Read>
auto readAsset(const std::filesystem::path& assets, std::string_view folder, std::string_view name, Read read,
               std::string& error) -> decltype(read(std::string_view(), std::string_view(), name, error)) {
  // Checked before the name becomes part of a path. The name "walk" in folder "clips" then gives
  // clips/walk.json under the assets folder.
  if (!scene_file::isPlainName(name)) {
    error = "\"" + std::string(name) + "\" is not a plain file name";
    return nullptr;
  }
  const std::filesystem::path file = assets / folder / (std::string(name) + ".json");
  const std::optional<std::string> text = json_parse::readText(file, error);
  // A null result has its reason in error either way, set by the file read or by the parser.
  return text ? read(*text, file.string(), name, error) : nullptr;
}

template <class Read>
auto requireAsset(std::string_view folder, std::string_view kind, std::string_view name, Read read, LoadContext& ctx) {
  // With an empty folder the path built in readAsset would be relative to the working directory,
  // so the load fails first.
  if (ctx.assetsDir().empty()) ctx.fail(std::string(kind) + "s cannot be named here");
  std::string error;
  auto loaded = readAsset(ctx.assetsDir(), folder, name, read, error);
  if (!loaded) ctx.fail(std::string(kind) + " \"" + std::string(name) + "\" cannot be used: " + error);
  return loaded;
}

}  // namespace

void requireClip(std::string_view name, LoadContext& ctx) {
  requireAsset("clips", "clip", name, readClipText, ctx);
}

void requireGraph(std::string_view name, LoadContext& ctx) {
  const auto graph = requireAsset("animators", "animator graph", name, readGraphText, ctx);
  // No path is added for the state, so a bad clip is reported at the place that named the graph. A
  // clip used by two states is read twice, as this route has no cache.
  for (const auto& state : graph->states)
    if (!state.clip.empty()) requireClip(state.clip, ctx);
}

template <class T, class Read>
std::shared_ptr<const T> AnimationAssets::get(Cache<T>& cache, std::string_view folder, std::string_view name,
                                              Read read) {
  // A stored null counts as a hit, so a refused name returns here without another read or log
  // line.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<const T> loaded = readAsset(assetsDir_, folder, name, read, error);
  if (!loaded) log::error("refused ", folder, " asset \"", name, "\": ", error);
  // Stored even when null, which is what limits a refusal to one log entry per name and cache.
  cache.emplace(std::string(name), loaded);
  return loaded;
}

}  // namespace engine
