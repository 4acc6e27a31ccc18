#pragma once
// Scene-file reading of MaterialRef fields; include next to ENGINE_REFLECT.
// Each field read makes a material of its own; null gives the default one.

#include "platform/render/material.h"
#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<MaterialRef> {
  static void read(MaterialRef& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
