#pragma once
// Baking a navigation mesh from boxes (internal to the nav service).
//
// The ground is the box with the widest footprint. A box whose top rises no
// more than agentMaxClimb above the ground's top is walkable too (steps,
// kerbs, plates); any higher box is an obstacle: its footprint is cut out of
// the mesh before the agent radius is eroded, so its top never becomes an
// island and agents keep their radius away from its sides.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine::nav {

struct BakeSettings {
  float agentRadius = 0.3f;    // units
  float agentHeight = 1.8f;    // units
  float agentMaxClimb = 0.4f;  // units
  float agentMaxSlope = 45.0f; // degrees
  float cellSize = 0.3f;       // units, on the ground plane
  float cellHeight = 0.2f;     // units, vertical
};

// An oriented box in world space.
struct StaticBox {
  Vec3 centre{0};
  Vec3 halfExtents{0.5f};
  Quat rotation{1, 0, 0, 0};
};

// Changes whenever a bake would give another mesh: the boxes, the settings
// or the baking rules (kBakeRulesVersion).
std::uint64_t geometryHash(const std::vector<StaticBox>& boxes, const BakeSettings& settings);

struct BakeResult {
  std::vector<unsigned char> tile;  // single-tile dtNavMesh data
  std::string error;                // set when `tile` is empty
};
BakeResult bake(const std::vector<StaticBox>& boxes, const BakeSettings& settings);

}  // namespace engine::nav
