#pragma once
// Maps keyed by std::string that are searched with a string_view without
// making a string: the draw path looks names up every frame and must not
// allocate. Engine internal.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::render {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V> using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace engine::render
