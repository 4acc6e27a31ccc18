#pragma once
// Navigation on Recast/Detour: a navigation mesh per scene, baked from the
// scene's static colliders and kept with the scene's assets
// (assets/navmesh/<scene>.nav), and agents moved by one crowd per world.
// Recast and Detour appear only in this folder's .cpp files.
//
// Baking: the enabled, non-trigger colliders of active objects with no
// dynamic Rigidbody (on them or above them), no NavMeshAgent and no
// NavMeshModifier that leaves them out are the static geometry; spheres and capsules count as their bounding boxes. The
// ground is the collider with the widest footprint; a collider whose top
// rises no more than agentMaxClimb above the ground's top is walkable too;
// every higher one is an obstacle whose footprint is cut out of the mesh (its
// top never becomes an island). A scene whose mesh file is missing or was
// baked from other geometry or settings is baked at load, with a warning;
// tools/ bakes them ahead (grimfield_navbake).
//
// One mesh at a time: that of the last scene loaded with static geometry.
// It goes when its scene is unloaded; a scene loaded without static
// geometry keeps the current one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace engine {

class NavWorld;
class Scene;
namespace nav_detail {
class Crowd;
class Horde;
}

// Leaves its object and everything under it out of the bake: for things
// that carry static colliders but move by code (the player), which are no
// part of the level and would make its kept mesh stale wherever they stand.
class NavMeshModifier : public Component {
  ENGINE_COMPONENT(NavMeshModifier, Component)
  bool ignoreFromBuild = true;
};

// Baking settings, on one object of the scene (the ground, say). A scene
// without one uses the defaults. Units are scene units.
class NavMeshSurface : public Component {
  ENGINE_COMPONENT(NavMeshSurface, Component)
  float agentRadius = 0.3f;    // the mesh keeps this far from walls and obstacles
  float agentHeight = 1.8f;    // headroom needed to walk under something
  float agentMaxClimb = 0.4f;  // highest step walked up or down
  float agentMaxSlope = 45.0f; // degrees
  float cellSize = 0.3f;       // ground-plane resolution of the bake
  float cellHeight = 0.2f;     // vertical resolution of the bake
};

// Moves its object over the navigation mesh toward a destination. The
// navigation service owns the agent's position while it is enabled; the
// object follows it (use warp to move it, not the transform). It joins when
// enabled (at its object's position, snapped to the mesh; agents that join
// on one spot in the same step are fanned out close round it, then, once
// given a destination, spread toward it, never farther from it than the
// spot) and leaves when disabled or destroyed. Changes to the fields take
// effect at the next crowd step. Which service moves it is the world's
// business: the Detour crowd, or the horde when many agents share its
// destination (NavWorld).
//
// Agents bound for one destination (a horde chasing the player) settle
// round it rather than crush into it: an agent comes to rest within its
// stopping distance (at least 0.05, or 3 radii while it touches another one
// bound there), behind a resting one in its way, or after half a second held
// up among them. They walk again once the destination moves more than 0.5.
class NavMeshAgent : public Component {
  ENGINE_COMPONENT(NavMeshAgent, Component)
  float speed = 3.5f;         // units per second
  float acceleration = 8.0f;  // units per second squared; also how hard it brakes
  float angularSpeed = 120;   // degrees per second, for turning to face where it walks
  float stoppingDistance = 0; // units: comes to rest once the path left is this short
  float radius = 0.3f;        // units
  float height = 1.8f;        // units

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Plans a path to `target` (snapped to the mesh). Setting the same
  // destination again (within kSameDestination) does not plan again. False,
  // with the destination left as it was, when no point of the mesh is near
  // `target` or there is no mesh.
  bool setDestination(const Vec3& target);
  static constexpr float kSameDestination = 0.05f;  // units
  // The point it walks to (the target snapped to the mesh).
  std::optional<Vec3> destination() const;
  // Halts where it is, keeping its path / walks on along it.
  void stop();
  void resume();
  bool isStopped() const { return stopped_; }
  // Along the path still to walk: 0 while there is no destination; the
  // straight line to the destination while its path is being planned.
  float remainingDistance() const;
  bool hasPath() const;
  Vec3 velocity() const;  // units per second
  // Places the agent at the nearest point of the mesh to `position` (within
  // 2 units sideways and 4 up or down); false, and not moved, when none.
  bool warp(const Vec3& position);

 private:
  friend class NavWorld;
  friend class nav_detail::Crowd;
  friend class nav_detail::Horde;
  NavWorld* nav();  // the world's service, made on first use

  NavWorld* nav_ = nullptr;           // found once: agents ask every frame
  int crowdIndex_ = -1;               // slot in the crowd or the horde, -1 while in neither
  bool inHorde_ = false;              // moved by the horde, not the crowd
  bool stopped_ = false;
  std::optional<Vec3> requested_;     // as given to setDestination
  std::optional<Vec3> destination_;   // snapped to the mesh
  bool destinationChanged_ = false;   // since the last crowd step
};

// The navigation service of a world: the current mesh, the crowd and the
// horde. At the start of each frame (FrameHook::CrowdStep) both advance by
// whole steps of game time (Clock::deltaTime), so a paused world holds its
// agents still, and every agent's object is drawn between its last two
// steps. At each step the destination most agents share, once at least 32
// share it (kept until fewer than 16 do), is the horde's: its agents follow
// one flow field over the mesh toward it instead of the crowd's corridors;
// every other agent stays in the crowd.
class NavWorld : public WorldService {
 public:
  explicit NavWorld(World& world);
  ~NavWorld() override;
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // --- the mesh -----------------------------------------------------------------
  enum class MeshSource { None, File, Baked };
  bool hasMesh() const;
  MeshSource meshSource() const;
  // The mesh of `scene` from its file, or baked when the file is missing or
  // stale (with a warning that names the scene and the tool). What loading a
  // scene does. False when the scene has no static geometry.
  bool loadOrBake(Scene& scene);
  // Why loadOrBake would bake `scene` as it is now ("is missing", "is
  // stale ...", "is damaged ..."); nothing when its mesh file is current.
  std::optional<std::string> meshFileProblem(const Scene& scene) const;
  // Bakes `scene` now and uses the result, writing no file (worlds built in
  // code). False, with a warning, when it has no static geometry.
  bool bake(Scene& scene);
  // Writes assets/navmesh/<scene>.nav for `scene` from the current mesh if it
  // was made from this scene's geometry as it is now, else bakes first. The
  // reason on failure.
  std::optional<std::string> saveMeshFile(Scene& scene);
  std::filesystem::path meshFile(std::string_view sceneName) const;

  // The point of the mesh nearest to `position` within `range` units.
  std::optional<Vec3> samplePosition(const Vec3& position, float range) const;

  // --- the crowd ------------------------------------------------------------------
  // Game time between steps, 1/240 s to 1/10 s. The crowd costs about 2 us
  // per agent per step, the horde a fraction of that, and objects are drawn
  // a step late. 1/20 s by default; 1/60 s steps a 60 Hz game every frame
  // (bench/battle_workload.cpp measures both).
  void setCrowdStep(float seconds);
  float crowdStep() const;
  static constexpr float kDefaultCrowdStep = 1.0f / 20.0f;

  // Counters, for tests and benchmarks.
  struct Stats {
    int agents = 0;                         // in the crowd
    std::uint64_t destinationChanges = 0;   // setDestination calls that changed a destination
    std::uint64_t pathSearches = 0;         // paths searched (the rest came from the path cache)
    std::uint64_t crowdSteps = 0;
    int hordeAgents = 0;                    // of the agents, those the horde moves
    std::uint64_t flowFieldBuilds = 0;      // the horde's field, built for a target in a new polygon
    double lastBakeMs = 0;                  // the last bake (load or tool)
    double lastLoadMs = 0;                  // the last mesh read from a file
  };
  const Stats& stats() const;

  // --- engine internal (NavMeshAgent) -------------------------------------------------
  void join(NavMeshAgent& agent);
  void leave(NavMeshAgent& agent);
  bool requestDestination(NavMeshAgent& agent, const Vec3& target);
  float remainingDistance(const NavMeshAgent& agent) const;
  bool hasPath(const NavMeshAgent& agent) const;
  Vec3 velocity(const NavMeshAgent& agent) const;
  bool warp(NavMeshAgent& agent, const Vec3& position);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace NavMesh {
// The point of the current mesh nearest to `position` within `range`.
std::optional<Vec3> samplePosition(const Vec3& position, float range);
}  // namespace NavMesh

}  // namespace engine
