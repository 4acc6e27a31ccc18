/*
 * Reports load errors with their place in the JSON, postpones work until the file is read, and
 * looks up objects and templates. The shared state is path_: guards from at() push and pop it,
 * fail prints it, and defer copies it, so a late error still names the spot where the reference
 * stood.
 */
#include "platform/scene/load_context.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene_file.h"

namespace engine {

std::string LoadContext::jsonPath() const {
  if (path_.empty()) return "/";
  std::string out;
  for (const auto& segment : path_) out += "/" + segment;
  return out;
}

void LoadContext::fail(std::string_view reason) const {
  throw LoadError(file_ + ": " + jsonPath() + ": " + std::string(reason));
}

void LoadContext::defer(std::function<void(LoadContext&)> fixup) { deferred_.push_back({path_, std::move(fixup)}); }

void LoadContext::runDeferred() {
  auto saved = path_;
  // Index loop: a fixup may defer more work.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    path_ = deferred_[i].path;
    // Copied out, because a fixup that defers more may reallocate deferred_ while it runs.
    auto fixup = deferred_[i].fixup;
    fixup(*this);
  }
  deferred_.clear();
  path_ = std::move(saved);
}

GameObject* LoadContext::resolveObject(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  // "/Canvas/KillText" gives head "Canvas" and rest "KillText". Roots sharing a name are tried in
  // turn until one contains the rest.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* root : roots_) {
    if (root->name() != head) continue;
    if (rest.empty()) return root;
    if (Transform* t = root->transform().find(rest)) return &t->gameObject();
  }
  return nullptr;
}

TemplateRef LoadContext::requireTemplate(std::string_view name) {
  if (!templates_) fail("templates cannot be used here");
  std::string error;
  TemplateRef t = templates_->get(name, error);
  if (!t) fail("template \"" + std::string(name) + "\" cannot be used: " + error);
  return t;
}

}  // namespace engine
