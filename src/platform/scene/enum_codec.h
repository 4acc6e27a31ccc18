#pragma once
// Scene fields of an enumeration written by name ("MiddleCenter") or by
// its number in declaration order. Specialise FieldCodec with it:
//
//   template <> struct FieldCodec<Shape> : NamedEnumCodec<Shape, 3> {
//     static constexpr std::array<std::string_view, 3> kNames{"Box", "Ball", "Pill"};
//   };

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/reflect.h"

namespace engine {

template <class E, std::size_t N> struct NamedEnumCodec {
  template <class Self = FieldCodec<E>>
  static void read(E& out, const nlohmann::json& j, LoadContext& ctx) {
    const auto& names = Self::kNames;
    if (j.is_number_integer()) {
      const std::optional<std::size_t> index = json_number::as<std::size_t>(j);
      if (!index || *index >= N)
        ctx.fail("expected a number 0.." + std::to_string(N - 1) + " or a name such as \"" + std::string(names[0]) + "\"");
      out = static_cast<E>(*index);
      return;
    }
    if (!j.is_string())
      ctx.fail(std::string("expected a name such as \"") + std::string(names[0]) + "\", got " + jsonTypeName(j));
    const auto name = j.get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == name) {
        out = static_cast<E>(i);
        return;
      }
    std::string known;
    for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    ctx.fail("unknown name \"" + name + "\" (expected one of " + known + ")");
  }
};

}  // namespace engine
