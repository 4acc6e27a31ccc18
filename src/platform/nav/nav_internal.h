#pragma once
// The insides of NavWorld, shared by this folder's .cpp files only: the
// current mesh with its query, and the crowd of agents walking on it.
//
// Ownership: NavWorld owns the Mesh and the Crowd; the Crowd reads the Mesh
// and owns the dtCrowd, which owns every agent's position, velocity and
// path. NavMeshAgent components hold only their crowd slot.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/nav/nav.h"

namespace engine::nav_detail {

struct MeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// How far from a point the mesh is searched for the nearest polygon when an
// agent joins, warps or is given a destination: units sideways, up or down.
inline constexpr float kSnapSideways = 2.0f;
inline constexpr float kSnapVertical = 4.0f;

// A mesh polygon and the point on it nearest to what was asked.
struct MeshPoint {
  dtPolyRef poly = 0;
  Vec3 point{0};
};

class Mesh {
 public:
  // Takes the tile data of a single-tile mesh; the reason in `error` when
  // Detour refuses it (wrong version, damaged).
  static std::unique_ptr<Mesh> fromTile(std::vector<unsigned char> tile, std::string& error);

  dtNavMesh& detour() const { return *mesh_; }
  dtNavMeshQuery& query() const { return *query_; }
  const dtQueryFilter& filter() const { return filter_; }
  const std::vector<unsigned char>& tile() const { return pristine_; }

  std::optional<MeshPoint> nearest(const Vec3& position, const Vec3& halfExtents) const;
  // nearest() within kSnapSideways / kSnapVertical, remembering the last few
  // answers: a crowd chasing one target asks the same point many times.
  std::optional<MeshPoint> snap(const Vec3& position);

 private:
  std::vector<unsigned char> pristine_;  // as baked or read: what a file keeps
  std::vector<unsigned char> live_;      // Detour links the tile in place
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
  struct Snapped {
    Vec3 asked;
    std::optional<MeshPoint> answer;
  };
  std::array<Snapped, 8> snaps_{};
  std::size_t snapCount_ = 0;
};

// Polygon corridors between two polygons, searched once: the mesh is static,
// so a corridor stays right until the mesh changes (a new Crowd).
class PathCache {
 public:
  struct Path {
    std::vector<dtPolyRef> polys;
    bool partial = false;  // ends short of the target polygon
  };
  const Path* find(dtPolyRef from, dtPolyRef to) const;
  const Path& insert(dtPolyRef from, dtPolyRef to, Path path);

 private:
  static constexpr std::size_t kMaxPaths = 1024;  // then it starts over
  struct KeyHash {
    std::size_t operator()(const std::pair<dtPolyRef, dtPolyRef>& k) const {
      return std::hash<std::uint64_t>()((std::uint64_t(k.first) << 32) ^ k.second);
    }
  };
  std::unordered_map<std::pair<dtPolyRef, dtPolyRef>, Path, KeyHash> paths_;
};

// Crowd tuning, measured with bench/nav_crowd.cpp (the battle workload).
// dtCrowd's update costs some 12 000 instructions per agent (about 2 us
// here) whatever its options; what is won is what it is spared: a crush
// (see Crowd::rests), paths for held agents, avoidance for most agents,
// updates between the service's fixed steps.
namespace tuning {
inline constexpr int kInitialCapacity = 64;      // agents; doubles when full
inline constexpr int kMaxCapacity = 8192;        // agents; dtCrowd's grid counts 4 entries per agent in 16 bits
inline constexpr float kMinCrowdRadius = 0.3f;   // units; the crowd's neighbour grid cells are 3x this
// dtCrowd keeps the first 32 agents it finds in the grid cells around each
// agent, not the nearest: a wide look in a dense crowd misses the agents it
// overlaps, and the crowd crushes together. Three radii stay under 32 at
// touching density; two (just touching) are enough to part agents.
inline constexpr float kQueryRangeRadii = 2.0f;       // neighbours and walls are looked for this many radii away
inline constexpr float kAvoidQueryRangeRadii = 3.0f;  // the same, for agents that avoid
inline constexpr float kOptimiseRangeRadii = 30.0f;
inline constexpr float kSeparationWeight = 1.0f;
// Obstacle avoidance (sampling velocities against every neighbour) is the
// crowd's dearest option: only walking agents near their destinations (where
// crowds meet), the nearest first, get it, at low quality.
inline constexpr float kAvoidanceRange = 8.0f;    // units from the destination
inline constexpr std::size_t kMaxAvoiding = 32;   // agents per step
inline constexpr int kMaxSearchIterationsPerStep = 2048;  // A* iterations of new corridors per step; the crowd plans the rest
inline constexpr int kMaxPathPolys = 256;         // dtCrowd's corridor length
inline constexpr int kMaxStraightPoints = 64;     // corners summed for remainingDistance
inline constexpr float kMinTurnSpeed = 0.1f;      // units/s; slower agents keep their facing
inline constexpr float kArrivalDistance = 0.05f;  // units: this close to its destination, an agent has arrived
inline constexpr float kCrowdedArrivalRadii = 3.0f;  // the same, in radii, for an agent touching another bound there
inline constexpr float kStuckSpeedFraction = 0.2f;  // of its speed: slower than this, an agent is held up
inline constexpr float kStuckSeconds = 0.5f;         // held up this long among fellows, it rests
inline constexpr float kTouchingGap = 0.05f;      // units between two agents' radii that still count as touching
inline constexpr float kSameDestinationRadius = 0.5f;  // units: destinations this close count as one
inline constexpr float kTogether = 1e-3f;         // units: agents nearer than this stand on each other
inline constexpr float kNudgeRadii = 0.25f;       // how far such agents are moved apart
inline constexpr float kSameSpot = 0.01f;         // units: agents joining this close join on one spot
inline constexpr float kFanOutRadii = 0.5f;       // spacing of agents fanned out round a spot on joining, in radii
inline constexpr float kFanOutReach = 1.0f;       // units: how far from the spot they stand until their first step
inline constexpr float kSpreadRadii = 1.1f;       // spacing once spread toward their destination, in radii
inline constexpr float kSpreadWithin = 1.0f;      // seconds after joining an agent given a destination is still spread
// The horde (nav_horde.h) takes the agents bound for the destination most
// share once this many share it, and gives them back below the second
// figure: for a few agents the crowd is cheap, and walks them as before.
inline constexpr int kHordeFrom = 32;
inline constexpr int kHordeUntil = 16;
}  // namespace tuning

inline Vec3 toVec(const float* v) { return {v[0], v[1], v[2]}; }
inline float distance2D(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Puts the agent's object `alpha` (0..1) of the way from `previous` to
// `current`, and turns it toward `velocity` over `frameDt` seconds.
void placeBetweenSteps(NavMeshAgent& agent, const Vec3& previous, const Vec3& current, float alpha,
                       const Vec3& velocity, float frameDt);

// Agents that join on one spot (a horde spawned at once) would stand on one
// another. The k-th to join on a spot within one step stands on a golden-
// angle spiral round it, within kFanOutReach; once it has a destination (at
// the first step after that), it is spread wider, toward its destination
// and never farther from it than the spot: an agent spawned within some
// distance of where it is sent stays within it.
class FanOut {
 public:
  explicit FanOut(Mesh& mesh) : mesh_(mesh) {}
  // Where an agent joining at `spot` first stands.
  Vec3 place(NavMeshAgent& agent, const MeshPoint& spot);
  // Called each step: `move` takes every agent placed since that now has a
  // destination to where it is spread.
  void spread(float dt, const std::function<void(NavMeshAgent&, const Vec3&)>& move);

 private:
  struct Placed {
    Ref<NavMeshAgent> agent;
    MeshPoint spot;
    int rank = 0;      // how many joined on the spot before it
    float age = 0;     // seconds since it joined
  };
  Vec3 alongSurface(const MeshPoint& from, const Vec3& wanted) const;
  Vec3 spreadPoint(const Placed& placed, const Vec3& destination) const;

  Mesh& mesh_;
  std::unordered_map<std::uint64_t, int> joinedAt_;  // agents joined per spot since the last step
  std::vector<Placed> placed_;                       // in the order they joined
};

// What the movers read of an agent's settings in a step; the horde takes
// them once as the step begins, so its passes over neighbours read packed
// values instead of each neighbour's component.
struct AgentTraits {
  std::optional<Vec3> destination;
  float speed = 0;
  float acceleration = 0;
  float radius = 0;
  float stoppingDistance = 0;
  bool stopped = false;

  static AgentTraits of(const NavMeshAgent& agent);
};

// How an agent comes to rest among others bound for one destination, the
// same in the crowd and the horde (defined in nav_steer.cpp): arrived,
// queueing behind a resting one, or held up among them for kStuckSeconds. A
// crowd converging on one point then settles round it, packed, instead of
// crushing into it. A stopped agent does not rest (nobody queues behind it);
// a resting one whose destination moves off walks again, the front first.
struct Rest {
  bool arrived = false;    // at its destination
  bool resting = false;    // arrived, or queueing behind an agent that rests
  float stuckFor = 0;      // seconds held up among agents bound for the same destination
  Vec3 restingFor{0};      // the destination it rests at

  // False, with everything cleared, while it cannot rest: no destination,
  // or stopped. Clears a rest whose destination has moved off.
  bool mayRest(const AgentTraits& agent);
  // Whether it rests now, given whether it is held up this step, has
  // arrived, or has a resting fellow in its way.
  bool update(const AgentTraits& agent, float dt, bool heldUp, bool arrivedNow, bool restingAhead);
  // How short the way left must be for it to have arrived, going at
  // `speed`: its stopping distance (at least kArrivalDistance, or
  // kCrowdedArrivalRadii radii `amongFellows`: two agents cannot both stand
  // on the destination), and the way it needs to brake; once arrived, it
  // walks again only when pushed a radius further away.
  float arrivalReach(const AgentTraits& agent, float speed, bool amongFellows) const;
};

// What NavWorld asks of a service that moves agents over the mesh (the
// crowd, the horde). An agent is in one of them at a time, in a slot of its
// own (NavMeshAgent::crowdIndex_).
class AgentMover {
 public:
  virtual ~AgentMover() = default;

  // At `start`, a point of the mesh, moving at `velocity`; false when there
  // is no room.
  virtual bool join(NavMeshAgent& agent, const MeshPoint& start, const Vec3& velocity) = 0;
  virtual void leave(NavMeshAgent& agent) = 0;
  virtual bool empty() const = 0;
  // Where the agent stands, and in which polygon.
  virtual std::optional<MeshPoint> placeOf(const NavMeshAgent& agent) const = 0;

  virtual void setDestination(NavMeshAgent& agent, const MeshPoint& target) = 0;
  virtual float remainingDistance(const NavMeshAgent& agent) const = 0;
  virtual bool hasPath(const NavMeshAgent& agent) const = 0;
  virtual Vec3 velocity(const NavMeshAgent& agent) const = 0;
  // To a point of the mesh.
  virtual bool warp(NavMeshAgent& agent, const Vec3& point) = 0;

  // Advances every agent by `dt` seconds of game time.
  virtual void step(float dt) = 0;
  // Puts each object `alpha` (0..1) of the way from its previous step's
  // position to its last, and turns it toward its velocity over `frameDt`.
  virtual void draw(float alpha, float frameDt) = 0;

  // Every agent, in slot order.
  void forEachAgent(const std::function<void(NavMeshAgent&)>& visit) const;
  // Every agent, taken out (the mesh is going).
  std::vector<Ref<NavMeshAgent>> evacuate();

 protected:
  virtual std::size_t slotCount() const = 0;
  virtual NavMeshAgent* agentIn(std::size_t slot) const = 0;  // null: a free slot
};

// The agents on the current mesh. Crowd slots are dtCrowd agent indices.
// Membership, reading and drawing are in nav_crowd.cpp; planning, holding
// and stepping in nav_steer.cpp.
class Crowd final : public AgentMover {
 public:
  Crowd(Mesh& mesh, NavWorld::Stats& stats);
  ~Crowd() override;

  bool join(NavMeshAgent& agent, const MeshPoint& start, const Vec3& velocity) override;
  void leave(NavMeshAgent& agent) override;
  bool empty() const override { return agents_ == 0; }
  std::optional<MeshPoint> placeOf(const NavMeshAgent& agent) const override;

  // The destination is planned at the next step.
  void setDestination(NavMeshAgent& agent, const MeshPoint& target) override;
  float remainingDistance(const NavMeshAgent& agent) const override;
  bool hasPath(const NavMeshAgent& agent) const override;
  Vec3 velocity(const NavMeshAgent& agent) const override;
  bool warp(NavMeshAgent& agent, const Vec3& point) override;

  void step(float dt) override;
  void draw(float alpha, float frameDt) override;

 protected:
  std::size_t slotCount() const override { return members_.size(); }
  NavMeshAgent* agentIn(std::size_t slot) const override { return members_[slot].agent.get(); }

 private:
  struct Member {
    Ref<NavMeshAgent> agent;  // null: a free slot
    Vec3 previous{0}, current{0};
    dtPolyRef targetPoly = 0;
    bool held = false;       // stopped or resting: the crowd has no target for it
    Rest rest;
    float detourWhenHeld = 0;  // how much longer than the straight line its path was when held
    mutable std::uint64_t remainingAtStep = ~0ull;  // remainingDistance's cache
    mutable float remaining = 0;
  };

  // nav_crowd.cpp
  void create(int capacity, float maxRadius);
  void rebuild(int capacity, float maxRadius);
  int add(NavMeshAgent& agent, const Vec3& position);
  float measureRemaining(int slot) const;
  const Member* memberOf(const NavMeshAgent& agent) const;
  dtCrowdAgentParams paramsFor(const NavMeshAgent& agent, bool avoid) const;

  // nav_steer.cpp
  void plan(int slot);
  const PathCache::Path* pathBetween(dtPolyRef from, dtPolyRef to, const float* start, const float* end);
  void chooseAvoiders();
  bool pathLeftWithin(int slot, float limit) const;
  bool touchesFellow(int slot, bool restingAhead) const;
  bool arrived(int slot, bool amongFellows);
  bool rests(int slot, float dt);
  void holdOrRelease(int slot, float dt);
  void applyParams(int slot);
  void unstack();

  Mesh& mesh_;
  NavWorld::Stats& stats_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<Member> members_;  // by slot
  float maxRadius_ = 0;
  PathCache paths_;
  int searchIterationsLeft_ = 0;
  std::vector<char> avoids_;  // by slot, chosen each step
  int agents_ = 0;
  std::uint64_t stepCount_ = 0;
};

}  // namespace engine::nav_detail
