#pragma once
// Scene-file reading of AudioClip fields: an asset path string, or null
// for none. Include next to ENGINE_REFLECT.

#include "platform/audio/audio.h"
#include "platform/scene/reflect.h"

namespace engine {

template <> struct FieldCodec<AudioClip> {
  static void read(AudioClip& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
