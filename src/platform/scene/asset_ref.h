#pragma once
// A reference, by path under assets/, to a font, a sprite or another asset
// that a later service loads. Scenes write it as a string.

#include <string>

namespace engine {

template <class Kind>
struct AssetRef {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

struct FontKind;
struct SpriteKind;
using FontAsset = AssetRef<FontKind>;
using SpriteAsset = AssetRef<SpriteKind>;

}  // namespace engine
