#pragma once
// The game's one source of randomness. Seeded from --seed for repeatable
// runs, from the system otherwise. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace engine::Random {

// While one lives, every draw and seed below uses its own source, which
// starts as a copy of the one before it; when it ends, that one is back as it
// was. A world holds one, so what one world draws never shifts another's.
// Scopes end in reverse order.
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  std::unique_ptr<struct Source> saved_;  // the outer source as it was
};

void seed(std::uint64_t seed);
void seedFromSystem();
std::uint64_t currentSeed();

// The source as text, seed and draws so far, so that a recording can draw
// again what the run drew from that moment on. restoreState takes what
// state() gave and returns false, changing nothing, for any other text.
std::string state();
bool restoreState(const std::string& text);

// Whole number in [min, max], both ends included; min when max < min.
int rangeInclusive(int min, int max);
// Whole number in [min, max), the end excluded; min when max <= min.
int rangeExclusive(int min, int max);
// Real number in [min, max].
float range(float min, float max);
// Real number in [0, 1].
float value();

}  // namespace engine::Random
