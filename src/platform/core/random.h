#pragma once
// The game's one source of randomness. Seeded from --seed for repeatable
// runs, from the system otherwise. Main thread only.

#include <cstdint>

namespace engine::Random {

void seed(std::uint64_t seed);
void seedFromSystem();
std::uint64_t currentSeed();

// Whole number in [min, max], both ends included; min when max < min.
int rangeInclusive(int min, int max);
// Whole number in [min, max), the end excluded; min when max <= min.
int rangeExclusive(int min, int max);
// Real number in [min, max].
float range(float min, float max);
// Real number in [0, 1].
float value();

}  // namespace engine::Random
