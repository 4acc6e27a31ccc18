/*
 * Draws repeatable numbers from one 64-bit Mersenne Twister in a function-local static. Integer
 * ranges and value() go through below(), and range() through value(), so they all advance the same
 * engine. A Scope does not switch sources: it copies the current one and writes the copy back when
 * it ends.
 */
#include "platform/core/random.h"

#include <random>
#include <sstream>

namespace engine::Random {

struct Source {
  std::uint64_t seed = 0;
  std::mt19937_64 engine{0};
};

namespace {

Source& source() {
  static Source s;
  return s;
}

// Unbiased draw in [0, bound) (bound > 0), independent of the standard
// library's distributions so a seed gives the same battle everywhere.
std::uint64_t below(std::uint64_t bound) {
  // The largest multiple of bound that fits; draws from it upward are repeated, since they would
  // favour small remainders. For bound 3 that is UINT64_MAX itself, so a single value is refused.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t x;
  do x = source().engine();
  while (x >= limit);
  return x % bound;
}

}  // namespace

Scope::Scope() : saved_(std::make_unique<Source>(source())) {}
Scope::~Scope() { source() = *saved_; }

void seed(std::uint64_t s) {
  source().seed = s;
  source().engine.seed(s);
}

void seedFromSystem() {
  std::random_device device;
  seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

std::uint64_t currentSeed() { return source().seed; }

std::string state() {
  std::ostringstream out;
  out << source().seed << ' ' << source().engine;
  return out.str();
}

bool restoreState(const std::string& text) {
  std::istringstream in(text);
  Source read;
  in >> read.seed >> read.engine;
  // Only white space may follow the engine's numbers, and the live source is replaced after this
  // check.
  if (in.fail() || !(in >> std::ws).eof()) return false;
  source() = read;
  return true;
}

int rangeInclusive(int min, int max) {
  if (max <= min) return min;
  // Widened first: the full int range spans 2^32 values, too many for an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<std::int64_t>(below(span)));
}

int rangeExclusive(int min, int max) {
  if (max <= min) return min;
  return rangeInclusive(min, max - 1);
}

float value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  return static_cast<float>(below(1u << 24)) / static_cast<float>((1u << 24) - 1);
}

float range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine::Random
