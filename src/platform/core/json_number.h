#pragma once
// Numbers from JSON into C++ fields without silent cutting: a whole number
// that does not fit its field (4294967297 into an int, -1 into an unsigned)
// or a number beyond a float's range is refused, not wrapped or made
// infinite.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine::json_number {

// The value of `j` as T, or nullopt when `j` is not a number T can hold
// (for integral T: not a whole number, or out of T's range).
template <class T>
std::optional<T> as(const nlohmann::json& j) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) return std::nullopt;
      } else {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
      }
      return static_cast<T>(v);
    }
    return std::nullopt;
  } else {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(v);
  }
}

// What `as<T>` accepts, for messages: "a whole number from 0 to 4294967295".
template <class T>
std::string expected() {
  if constexpr (std::is_integral_v<T>)
    return "a whole number from " + std::to_string(+std::numeric_limits<T>::min()) + " to " +
           std::to_string(+std::numeric_limits<T>::max());
  else
    return std::is_same_v<T, float> ? "a number within a float's range" : "a finite number";
}

}  // namespace engine::json_number
