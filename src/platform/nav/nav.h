#pragma once
// Navigation on Recast/Detour: a navigation mesh per scene, baked from the
// scene's static colliders and kept with the scene's assets
// (assets/navmesh/<scene>.nav), and agents moved by one crowd per world.
// Recast and Detour appear only in this folder's .cpp files.
//
// Baking: the non-trigger colliders without a dynamic Rigidbody are the
// static geometry; their tops are walkable ground when wide enough, and
// every other collider's footprint is cut out as an obstacle. A scene whose
// mesh file is missing or was baked from other geometry is baked at load,
// with a warning; tools/ bakes them ahead (grimfield_navbake).

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

// Baking settings, on one object of the scene (the ground, say). A scene
// without one uses the defaults.
class NavMeshSurface : public Component {
  ENGINE_COMPONENT(NavMeshSurface, Component)
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
};

// Moves its object over the navigation mesh toward a destination. The crowd
// owns the agent's position while it is enabled; the object follows it.
class NavMeshAgent : public Component {
  ENGINE_COMPONENT(NavMeshAgent, Component)
  float speed = 3.5f;         // units per second
  float acceleration = 8.0f;  // units per second squared
  float angularSpeed = 120;   // degrees per second, for turning to face the path
  float stoppingDistance = 0; // stops this far from the destination
  float radius = 0.3f;
  float height = 1.8f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Plans a path to `target` (snapped to the mesh). Setting the same
  // destination again does not plan again unless it moved. False when no
  // point of the mesh is near `target`.
  bool setDestination(const Vec3& target);
  std::optional<Vec3> destination() const;
  // Halts along the path / goes on toward the destination.
  void stop();
  void resume();
  bool isStopped() const { return stopped_; }
  // Along the path still to walk; 0 while there is no destination.
  float remainingDistance() const;
  bool hasPath() const;
  Vec3 velocity() const;
  // Places the agent at the nearest point of the mesh to `position`.
  bool warp(const Vec3& position);

  // Engine internal.
  int crowdIndex = -1;
  bool stopped_ = false;
};

namespace NavMesh {
// The point of the current mesh nearest to `position` within `range`.
std::optional<Vec3> samplePosition(const Vec3& position, float range);
}  // namespace NavMesh

}  // namespace engine
