#pragma once
// Materials: a shader by name, a colour and a main texture. Shared by the
// renderers that hold the same pointer; changing one changes them all.

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/type_info.h"

namespace engine {

// Scene files write it as {"shader": "Unlit", "color": "#FF8000", "mainTexture": "textures/blood.png",
// "mainTextureScale": [8, 8]}
// (members left out keep the defaults below); see material_codec.h.
struct Material {
  ENGINE_RECORD(Material)
  std::string shader = "Standard";  // e.g. "Standard", "Unlit", "Particles/Additive"
  Color color{1, 1, 1, 1};
  std::string mainTexture;          // asset path, empty for none
  Vec2 mainTextureScale{1, 1};      // how often the texture repeats across the mesh's 0..1 UVs
};

// Never null on a renderer: the scene loader and the defaults always give one.
using MaterialRef = std::shared_ptr<Material>;
inline MaterialRef makeMaterial(std::string shader) {
  auto m = std::make_shared<Material>();
  m->shader = std::move(shader);
  return m;
}

}  // namespace engine
