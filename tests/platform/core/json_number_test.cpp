// Numbers from JSON into fields of each width: the edges of each range are
// taken, one step past them is refused, never wrapped.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/json_number.h"

namespace {

using nlohmann::json;
using engine::json_number::as;

// Brings the answers of each field type to one type, so that a single table can hold them. A
// refusal stays nullopt and cannot be mistaken for a number.
template <class T>
std::optional<double> fits(const char* text) {
  const std::optional<T> v = as<T>(json::parse(text));
  return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
}

TEST(JsonNumber, TakesWhatTheFieldHoldsAndRefusesTheRest) {
  struct Case {
    const char* field;
    // Picks the field width for the row, since each entry is another instance of fits.
    std::function<std::optional<double>(const char*)> read;
    const char* text;
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, so it must be refused. Lost precision
    // is no refusal: 16777217 is 2^24 + 1, which a float cannot hold, and 16777216 comes out. A
    // whole value written as 2.0 is still refused for an int.
    std::optional<double> expected;
  } cases[] = {
      {"int", fits<int>, "2147483647", 2147483647.0},
      {"int", fits<int>, "-2147483648", -2147483648.0},
      {"int", fits<int>, "2147483648", std::nullopt},
      {"int", fits<int>, "4294967297", std::nullopt},
      {"int", fits<int>, "-2147483649", std::nullopt},
      {"int", fits<int>, "2.0", std::nullopt},
      {"uint32", fits<std::uint32_t>, "4294967295", 4294967295.0},
      {"uint32", fits<std::uint32_t>, "4294967296", std::nullopt},
      {"uint32", fits<std::uint32_t>, "-1", std::nullopt},
      {"size_t", fits<std::size_t>, "-1", std::nullopt},
      {"size_t", fits<std::size_t>, "18446744073709551615", 18446744073709551615.0},
      {"float", fits<float>, "3.4e38", 3.4e38f},
      {"float", fits<float>, "-1e39", std::nullopt},
      {"float", fits<float>, "16777217", 16777216.0},
      {"double", fits<double>, "1e308", 1e308},
      {"int", fits<int>, "\"7\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text << " into " << c.field;
}

}  // namespace
