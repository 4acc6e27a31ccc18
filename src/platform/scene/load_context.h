#pragma once
// State of one scene or template load: where in the JSON we are (for error
// messages), and the references to resolve once the whole file is read.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/template.h"

namespace engine {

class GameObject;
class World;

// Thrown inside the loader only; the world turns it into a refusal.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  LoadContext(std::string file, TemplateLibrary* templates) : file_(std::move(file)), templates_(templates) {}

  // Steps into a member or element for the error messages; undone when the
  // returned guard ends.
  class PathGuard {
   public:
    PathGuard(LoadContext& c, std::string segment) : c_(c) { c_.path_.push_back(std::move(segment)); }
    ~PathGuard() { c_.path_.pop_back(); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

   private:
    LoadContext& c_;
  };
  [[nodiscard]] PathGuard at(std::string_view key) { return PathGuard(*this, std::string(key)); }
  [[nodiscard]] PathGuard at(std::size_t index) { return PathGuard(*this, std::to_string(index)); }

  std::string jsonPath() const;
  const std::string& file() const { return file_; }
  TemplateLibrary* templates() const { return templates_; }
  // Where the assets the file names are; empty where the file may name none.
  std::filesystem::path assetsDir() const { return templates_ ? templates_->assetsDir() : std::filesystem::path(); }
  // Refuses the load: "<file>: <json path>: <reason>".
  [[noreturn]] void fail(std::string_view reason) const;

  // Runs `fixup` after the whole file is read, at the current JSON path.
  void defer(std::function<void(LoadContext&)> fixup);
  void runDeferred();

  // The top-level objects of the file, against which reference paths
  // ("Canvas/KillText") are resolved.
  void setScope(const std::vector<GameObject*>& roots) { roots_ = roots; }
  GameObject* resolveObject(std::string_view path) const;

  // A template by name, loaded and checked now; fails the load if broken.
  TemplateRef requireTemplate(std::string_view name);

  // Levels of "children" (and of template copies) around this point; a
  // build that would go deeper than kMaxObjectDepth is refused, so a hostile
  // file cannot run the loader out of stack.
  static constexpr int kMaxObjectDepth = 64;
  int objectDepth() const { return objectDepth_; }
  void setObjectDepth(int depth) { objectDepth_ = depth; }

  // The templates whose copies are being built around this point, outermost
  // first: a template found inside itself is refused, not copied forever.
  void setExpanding(std::vector<std::string> names) { expanding_ = std::move(names); }
  const std::vector<std::string>& expanding() const { return expanding_; }

 private:
  std::string file_;
  TemplateLibrary* templates_;
  std::vector<std::string> path_;
  struct Deferred {
    std::vector<std::string> path;
    std::function<void(LoadContext&)> fixup;
  };
  std::vector<Deferred> deferred_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> expanding_;
  int objectDepth_ = 0;
};

}  // namespace engine
