#pragma once
// Reading the clip and graph files: small checks that name the JSON path
// and what was expected. All of them throw LoadError through the context.

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/load_context.h"

namespace engine::anim_json {

using nlohmann::json;

void requireObject(const json& node, std::string_view what, LoadContext& ctx);
void refuseUnknownMembers(const json& node, std::initializer_list<std::string_view> allowed, LoadContext& ctx);
// The member, or null when absent.
const json* find(const json& node, std::string_view key);
const json& require(const json& node, std::string_view key, LoadContext& ctx);

// Read the value at the context's current path (call inside ctx.at(...)).
float readFloat(const json& value, LoadContext& ctx);  // finite numbers only
bool readBool(const json& value, LoadContext& ctx);
std::string readString(const json& value, LoadContext& ctx);
std::string readNonEmptyString(const json& value, LoadContext& ctx);
const json& requireArray(const json& value, LoadContext& ctx);

// A member read with its path: readMember(node, "length", readFloat, ctx).
template <class Read>
auto readMember(const json& node, std::string_view key, Read read, LoadContext& ctx) {
  const json& value = require(node, key, ctx);
  auto guard = ctx.at(key);
  return read(value, ctx);
}
template <class T, class Read>
T readOptional(const json& node, std::string_view key, T fallback, Read read, LoadContext& ctx) {
  const json* value = find(node, key);
  if (!value) return fallback;
  auto guard = ctx.at(key);
  return read(*value, ctx);
}

}  // namespace engine::anim_json
