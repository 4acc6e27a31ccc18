#pragma once
// Scene-file reading of AssetRef fields; include next to ENGINE_REFLECT.

#include "platform/scene/asset_ref.h"
#include "platform/scene/reflect.h"

namespace engine {

template <class Kind> struct FieldCodec<AssetRef<Kind>> {
  static void read(AssetRef<Kind>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.path.clear();
      return;
    }
    if (!j.is_string()) ctx.fail(std::string("expected an asset path, got ") + jsonTypeName(j));
    out.path = j.get<std::string>();
  }
};

}  // namespace engine
