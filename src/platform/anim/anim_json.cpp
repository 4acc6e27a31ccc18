/*
 * Checks the shape of JSON nodes and turns them into plain values, reporting a mismatch through
 * the LoadContext. The code after each ctx.fail uses the value as if the check had passed, so it
 * depends on fail throwing.
 */
#include "platform/anim/anim_json.h"

#include "platform/scene/reflect.h"

namespace engine::anim_json {

void requireObject(const json& node, std::string_view what, LoadContext& ctx) {
  if (!node.is_object()) ctx.fail("expected " + std::string(what) + " (an object), got " + jsonTypeName(node));
}

void refuseUnknownMembers(const json& node, std::initializer_list<std::string_view> allowed, LoadContext& ctx) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    bool known = false;
    for (std::string_view name : allowed) known = known || it.key() == name;
    if (known) continue;
    // Adds the member's key to the path while fail builds its message, so the error points at the
    // member and not at its parent.
    auto guard = ctx.at(it.key());
    ctx.fail("unknown member \"" + it.key() + "\"");
  }
}

const json* find(const json& node, std::string_view key) {
  // On a node that is not an object this finds nothing, so require reports a missing member there;
  // call requireObject first for the clearer message.
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

const json& require(const json& node, std::string_view key, LoadContext& ctx) {
  if (const json* value = find(node, key)) return *value;
  ctx.fail("missing member \"" + std::string(key) + "\"");
}

float readFloat(const json& value, LoadContext& ctx) {
  float f = 0;
  FieldCodec<float>::read(f, value, ctx);
  return f;
}

bool readBool(const json& value, LoadContext& ctx) {
  if (!value.is_boolean()) ctx.fail(std::string("expected true or false, got ") + jsonTypeName(value));
  // The type check comes first because get would otherwise throw the JSON library's own error,
  // without the context's path.
  return value.get<bool>();
}

std::string readString(const json& value, LoadContext& ctx) {
  if (!value.is_string()) ctx.fail(std::string("expected a string, got ") + jsonTypeName(value));
  return value.get<std::string>();
}

std::string readNonEmptyString(const json& value, LoadContext& ctx) {
  std::string s = readString(value, ctx);
  if (s.empty()) ctx.fail("expected a non-empty string");
  return s;
}

const json& requireArray(const json& value, LoadContext& ctx) {
  if (!value.is_array()) ctx.fail(std::string("expected an array, got ") + jsonTypeName(value));
  return value;
}

}  // namespace engine::anim_json
