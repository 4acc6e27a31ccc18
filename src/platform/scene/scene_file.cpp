/*
 * Turns scene and template JSON into detached object trees, reporting bad input as a LoadError
 * that carries the JSON path. buildObject recurses through children, and hands a node with a
 * "template" member to buildTemplateInstance, which builds the template under a LoadContext of its
 * own. Reading has two phases: fields are filled while the tree grows, and object references and
 * component checks are deferred until the tree is complete. So a caller goes through buildScene or
 * buildTemplate, which set the scope and then run the deferred work.
 */
#include "platform/scene/scene_file.h"

#include <algorithm>
#include <set>

#include "platform/core/json_parse.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace engine::scene_file {
namespace {

using nlohmann::json;

// The guard adds the offending key to the JSON path before failing, so a misspelt member is
// reported at its own place and not at the enclosing object.
void refuseUnknownMembers(const json& node, const std::set<std::string, std::less<>>& allowed, LoadContext& ctx) {
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!allowed.count(it.key())) {
      auto guard = ctx.at(it.key());
      ctx.fail("unknown member \"" + it.key() + "\"");
    }
}

// A member that is absent leaves the object's present value alone. buildTemplateInstance relies on
// this to lay a copy's members over those the template has already set.
void readObjectMembers(GameObject& o, const json& node, LoadContext& ctx) {
  if (auto it = node.find("name"); it != node.end()) {
    auto guard = ctx.at("name");
    std::string name;
    FieldCodec<std::string>::read(name, *it, ctx);
    o.setName(std::move(name));
  }
  if (auto it = node.find("tag"); it != node.end()) {
    auto guard = ctx.at("tag");
    std::string tag;
    FieldCodec<std::string>::read(tag, *it, ctx);
    o.setTag(std::move(tag));
  }
  if (auto it = node.find("active"); it != node.end()) {
    auto guard = ctx.at("active");
    bool active = true;
    FieldCodec<bool>::read(active, *it, ctx);
    o.setActive(active);
  }
  if (auto it = node.find("layer"); it != node.end()) {
    auto guard = ctx.at("layer");
    int layer = 0;
    FieldCodec<int>::read(layer, *it, ctx);
    if (layer < 0 || layer > 31) ctx.fail("a layer is 0 to 31");
    o.setLayer(layer);
  }
  Transform& t = o.transform();
  if (auto it = node.find("position"); it != node.end()) {
    auto guard = ctx.at("position");
    Vec3 p;
    FieldCodec<Vec3>::read(p, *it, ctx);
    t.setLocalPosition(p);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    auto guard = ctx.at("rotation");
    Quat q;
    FieldCodec<Quat>::read(q, *it, ctx);
    t.setLocalRotation(q);
  }
  if (auto it = node.find("scale"); it != node.end()) {
    auto guard = ctx.at("scale");
    Vec3 s;
    FieldCodec<Vec3>::read(s, *it, ctx);
    t.setLocalScale(s);
  }
}

void readComponent(GameObject& o, const json& node, LoadContext& ctx) {
  if (!node.is_object()) ctx.fail(std::string("expected a component object, got ") + jsonTypeName(node));
  auto typeIt = node.find("type");
  if (typeIt == node.end() || !typeIt->is_string()) ctx.fail("a component needs a \"type\" string");
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* info = ComponentRegistry::global().find(typeName);
  if (!info) {
    auto guard = ctx.at("type");
    ctx.fail("unknown component type \"" + typeName + "\"");
  }
  if (!info->create) ctx.fail("component type \"" + typeName + "\" cannot be created (abstract)");
  // Attached before its fields are read, because deferred references and checks keep the address
  // of the component or its fields. It has to stay alive until runDeferred is done.
  Component& c = o.addComponent(info->create());
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    auto guard = ctx.at(key);
    if (key == "enabled") {
      bool enabled = true;
      FieldCodec<bool>::read(enabled, *it, ctx);
      c.setEnabled(enabled);
      continue;
    }
    const TypeInfo* owner = nullptr;
    const FieldInfo* field = info->findField(key, &owner);
    if (!field) ctx.fail(typeName + " has no field \"" + key + "\"");
    // The field may belong to a base type's table, and its reader casts the void pointer straight
    // back to that type. The pointer therefore has to come from the owner's fromComponent, not
    // from the one of the component's own type.
    field->read(owner->fromComponent(&c), *it, ctx);
  }
  // Queues the check of the component's type and of each base that has one, most derived first.
  for (const TypeInfo* t = info; t; t = t->base)
    if (t->checkLoaded) ctx.defer([&c, check = t->checkLoaded](LoadContext& later) { check(c, later); });
}

std::unique_ptr<GameObject> buildObject(const json& node, LoadContext& ctx);

// Builds the template's JSON afresh for each copy, then applies the members listed beside
// "template". "components" and "children" are refused here, so a copy cannot change the template's
// structure.
std::unique_ptr<GameObject> buildTemplateInstance(const json& node, LoadContext& ctx) {
  refuseUnknownMembers(node, {"template", "name", "tag", "active", "layer", "position", "rotation", "scale"}, ctx);
  std::string name;
  {
    auto guard = ctx.at("template");
    FieldCodec<std::string>::read(name, node["template"], ctx);
  }
  TemplateRef t;
  std::vector<std::string> expanding = ctx.expanding();
  {
    auto guard = ctx.at("template");
    // The list holds the templates being built around this node. If A contains B and B contains A,
    // the list is A, B when the inner A is met, and the load is refused there instead of
    // recursing.
    if (std::find(expanding.begin(), expanding.end(), name) != expanding.end())
      ctx.fail("template \"" + name + "\" contains itself");
    t = ctx.requireTemplate(name);
  }
  // The template's own references resolve inside the template.
  LoadContext inner(t->file().string(), ctx.templates());
  // Depth carries over into the new context, so nesting through templates counts against the same
  // limit as nesting through children.
  inner.setObjectDepth(ctx.objectDepth());
  expanding.push_back(name);
  inner.setExpanding(std::move(expanding));
  std::unique_ptr<GameObject> o;
  try {
    o = buildTemplate(t->root(), inner);
  } catch (const LoadError& e) {
    auto guard = ctx.at("template");
    // Reported again through the outer context, so the message also shows which copy in the outer
    // file led to the template's error.
    ctx.fail(e.what());
  }
  // Comes after buildTemplate has resolved the template's references, so giving the copy another
  // name does not break paths that start at the template's root name.
  readObjectMembers(*o, node, ctx);
  return o;
}

// One level deeper for the object being built; refused past the limit.
class ObjectDepthGuard {
 public:
  // A refusal throws before the count is raised, and the destructor of a half-constructed guard
  // does not run, so the depth stays balanced.
  explicit ObjectDepthGuard(LoadContext& ctx) : ctx_(ctx) {
    if (ctx.objectDepth() >= LoadContext::kMaxObjectDepth)
      ctx.fail("objects nest more than " + std::to_string(LoadContext::kMaxObjectDepth) +
               " levels deep (children and template copies)");
    ctx.setObjectDepth(ctx.objectDepth() + 1);
  }
  ~ObjectDepthGuard() { ctx_.setObjectDepth(ctx_.objectDepth() - 1); }
  ObjectDepthGuard(const ObjectDepthGuard&) = delete;
  ObjectDepthGuard& operator=(const ObjectDepthGuard&) = delete;

 private:
  LoadContext& ctx_;
};

std::unique_ptr<GameObject> buildObject(const json& node, LoadContext& ctx) {
  // A template copy takes two levels: at depth 0 the copy's node raises it to 1, and the
  // template's root, built in the inner context, raises it to 2.
  ObjectDepthGuard depth(ctx);
  if (!node.is_object()) ctx.fail(std::string("expected an object, got ") + jsonTypeName(node));
  if (node.contains("template")) return buildTemplateInstance(node, ctx);
  refuseUnknownMembers(node, {"name", "tag", "active", "layer", "position", "rotation", "scale", "components", "children"}, ctx);
  auto nameIt = node.find("name");
  if (nameIt == node.end() || !nameIt->is_string()) ctx.fail("an object needs a \"name\" string");
  auto o = std::make_unique<GameObject>(nameIt->get<std::string>());
  readObjectMembers(*o, node, ctx);
  if (auto it = node.find("components"); it != node.end()) {
    auto guard = ctx.at("components");
    if (!it->is_array()) ctx.fail(std::string("expected an array, got ") + jsonTypeName(*it));
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto element = ctx.at(i);
      readComponent(*o, (*it)[i], ctx);
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    auto guard = ctx.at("children");
    if (!it->is_array()) ctx.fail(std::string("expected an array, got ") + jsonTypeName(*it));
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto element = ctx.at(i);
      // The child's whole subtree is built before it is attached; if anything in it fails, the
      // unique_ptrs release what was built so far.
      o->appendChild(buildObject((*it)[i], ctx));
    }
  }
  return o;
}

}  // namespace

json parseText(std::string_view text, std::string_view name) {
  json_parse::Result parsed = json_parse::parse(text, name, {.comments = true});
  if (!parsed.doc) throw LoadError(parsed.error);
  return std::move(*parsed.doc);
}

json readJson(const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> text = json_parse::readText(file, error);
  if (!text) throw LoadError(error);
  return parseText(*text, file.string());
}

std::vector<std::unique_ptr<GameObject>> buildScene(const json& doc, LoadContext& ctx) {
  if (!doc.is_object()) ctx.fail(std::string("a scene file is an object with \"objects\", got ") + jsonTypeName(doc));
  refuseUnknownMembers(doc, {"objects"}, ctx);
  auto it = doc.find("objects");
  if (it == doc.end()) ctx.fail("a scene file needs an \"objects\" array");
  auto guard = ctx.at("objects");
  if (!it->is_array()) ctx.fail(std::string("expected an array, got ") + jsonTypeName(*it));
  std::vector<std::unique_ptr<GameObject>> roots;
  for (std::size_t i = 0; i < it->size(); ++i) {
    auto element = ctx.at(i);
    roots.push_back(buildObject((*it)[i], ctx));
  }
  std::vector<GameObject*> scope;
  for (auto& r : roots) scope.push_back(r.get());
  // Set only once every root exists, so a path may name an object that comes later in the array.
  // The pointers stay valid when the vector is returned, since the objects themselves do not move.
  ctx.setScope(scope);
  ctx.runDeferred();
  return roots;
}

std::unique_ptr<GameObject> buildTemplate(const json& root, LoadContext& ctx) {
  auto o = buildObject(root, ctx);
  // The root is the only entry in scope, so paths inside a template begin with its name, as in
  // "Door/Handle" for a root called "Door".
  ctx.setScope({o.get()});
  ctx.runDeferred();
  return o;
}

namespace {

template <class Build>
std::string checkText(std::string_view text, std::string_view name, TemplateLibrary& templates, Build build) {
  // Parsing happens inside the try as well, so a syntax error comes back as text just like a bad
  // field. The built objects are destroyed when the build callback returns.
  try {
    LoadContext ctx(std::string(name), &templates);
    build(parseText(text, name), ctx);
  } catch (const LoadError& e) {
    return e.what();
  }
  return {};
}

}  // namespace

std::string checkSceneText(std::string_view text, std::string_view name, TemplateLibrary& templates) {
  return checkText(text, name, templates, [](const json& doc, LoadContext& ctx) { buildScene(doc, ctx); });
}

std::string checkTemplateText(std::string_view text, std::string_view name, TemplateLibrary& templates) {
  return checkText(text, name, templates, [](const json& doc, LoadContext& ctx) { buildTemplate(doc, ctx); });
}

// 200 bytes pass and 201 do not. A leading dot is refused, which covers "..", but a dot further
// in, as in "a.b", is accepted.
bool isPlainName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  // The explicit length 3 keeps the NUL in the set of refused characters; without it the view
  // would end at the backslash.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace engine::scene_file
