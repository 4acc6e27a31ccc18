#pragma once
// The horde: many agents bound for one shared target, moved without the
// Detour crowd. One flow field over the mesh's polygons leads every polygon
// toward the target; each agent follows it, keeps apart from its neighbours
// (found on a grid of cells), and stays on the mesh through Detour's surface
// queries. Shared by this folder's .cpp files only.
//
// Ownership: NavWorld owns the Horde; the Horde reads the Mesh and owns its
// agents' positions and velocities. NavMeshAgent components hold only their
// slot.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/nav/nav_internal.h"

namespace engine::nav_detail {

// The polygons of the mesh's single tile as the horde needs them: outlines
// on the ground plane, for telling cheaply whether a point is still inside.
class PolygonIndex {
 public:
  explicit PolygonIndex(const Mesh& mesh);

  int count() const { return static_cast<int>(polys_.size()); }
  int indexOf(dtPolyRef ref) const;  // -1 when not a polygon of the tile
  dtPolyRef refOf(int index) const { return base_ | static_cast<dtPolyRef>(index); }
  // Whether `p` lies inside polygon `index` (seen from above); its height
  // there when it does.
  bool contains(int index, const Vec3& p, float& height) const;
  const dtPoly& poly(int index) const { return tile_->polys[index]; }
  bool walkable(int index) const { return polys_[static_cast<std::size_t>(index)].walkable; }
  Vec3 vertex(int index, int corner) const;
  const Vec3& boundsMin() const { return min_; }
  const Vec3& boundsMax() const { return max_; }

 private:
  struct Outline {
    bool walkable = false;
    bool flat = false;   // every corner at one height
    float height = 0;    // of a flat polygon
    int firstEdge = 0;   // in edges_
    int edges = 0;
  };
  struct Edge {
    float nx, nz, d;     // inside where nx * x + nz * z >= d
  };
  void addEdges(int index, Outline& outline);
  const Mesh& mesh_;
  const dtMeshTile* tile_ = nullptr;
  dtPolyRef base_ = 0;
  std::vector<Outline> polys_;
  std::vector<Edge> edges_;
  Vec3 min_{0}, max_{0};
};

// For every polygon, the way to the target: the point of the edge it leaves
// by (its "gate") and the length of the way from there on. Rebuilt only when
// the target moves to another polygon.
class FlowField {
 public:
  static constexpr float kUnreachable = std::numeric_limits<float>::infinity();

  // From polygon `targetIndex`, whose gate is `target` itself.
  void build(const PolygonIndex& polys, int targetIndex, const Vec3& target);

  int target() const { return target_; }
  bool reaches(int index) const { return index >= 0 && index < static_cast<int>(cells_.size()) && cells_[index].cost < kUnreachable; }
  // Where an agent at `from` in polygon `index` heads next: its own
  // destination in the target's polygon, else a point of the polygon's exit
  // edge on the way to the next gate.
  Vec3 aim(int index, const Vec3& from, const Vec3& destination) const;
  // The way left from `from` in polygon `index` to `destination`.
  float wayLeft(int index, const Vec3& from, const Vec3& destination) const;

 private:
  struct Cell {
    float cost = kUnreachable;  // from the gate to the target
    int next = -1;              // polygon entered through the exit edge
    Vec3 gate{0};
    Vec3 edgeA{0}, edgeB{0};    // the exit edge, its ends pulled in from the corners
  };
  void relax(const PolygonIndex& polys, int from, std::vector<std::pair<float, int>>& open);

  std::vector<Cell> cells_;
  int target_ = -1;
};

// Agents by cell of a uniform grid over the ground the agents cover, for
// finding neighbours; refilled each step in slot order, so what is found and
// in which order never depends on where objects live in memory.
class AgentGrid {
 public:
  void setCellSize(float cellSize);
  void fill(const std::vector<Vec3>& positions, const std::vector<char>& present);
  // Calls `visit(slot, position)` for every agent in the 3 x 3 cells round
  // that of `slot`.
  template <class Fn> void forEachNear(int slot, Fn visit) const {
    const int cell = cellOf_[static_cast<std::size_t>(slot)];
    const int cx = cell % columns_, cz = cell / columns_;
    const int x0 = std::max(0, cx - 1), x1 = std::min(columns_ - 1, cx + 1);
    for (int z = std::max(0, cz - 1); z <= std::min(rows_ - 1, cz + 1); ++z) {
      // The cells of one row lie side by side: one run of slots.
      const int from = starts_[static_cast<std::size_t>(z * columns_ + x0)];
      const int to = starts_[static_cast<std::size_t>(z * columns_ + x1 + 1)];
      for (int i = from; i < to; ++i) visit(slots_[static_cast<std::size_t>(i)], sorted_[static_cast<std::size_t>(i)]);
    }
  }

 private:
  void cover(const std::vector<Vec3>& positions, const std::vector<char>& present);
  int cellX(float x) const;
  int cellZ(float z) const;
  Vec3 min_{0};
  float perCell_ = 1;  // cells per unit: 1 / the cell's side
  int columns_ = 1, rows_ = 1;
  std::vector<int> starts_;  // by cell, one past the end: where its slots begin
  std::vector<int> slots_;
  std::vector<Vec3> sorted_;  // the positions of slots_, side by side
  std::vector<int> cellOf_;   // by slot
  std::vector<int> next_;     // fill's cursor per cell
};

// The nearest neighbours each horde member keeps.
inline constexpr int kMaxNeighbours = 12;

class Horde final : public AgentMover {
 public:
  Horde(Mesh& mesh, NavWorld::Stats& stats);
  ~Horde() override;

  bool join(NavMeshAgent& agent, const MeshPoint& start, const Vec3& velocity) override;
  void leave(NavMeshAgent& agent) override;
  bool empty() const override { return agents_ == 0; }
  std::optional<MeshPoint> placeOf(const NavMeshAgent& agent) const override;

  void setDestination(NavMeshAgent& agent, const MeshPoint& target) override;
  float remainingDistance(const NavMeshAgent& agent) const override;
  bool hasPath(const NavMeshAgent& agent) const override;
  Vec3 velocity(const NavMeshAgent& agent) const override;
  bool warp(NavMeshAgent& agent, const Vec3& point) override;
  // The polygon the horde is led to: the field is rebuilt when it changes.
  void setTarget(const MeshPoint& target);

  void step(float dt) override;
  void draw(float alpha, float frameDt) override;

 protected:
  std::size_t slotCount() const override { return members_.size(); }
  NavMeshAgent* agentIn(std::size_t slot) const override { return members_[slot].agent.get(); }

 private:
  struct Member {
    Ref<NavMeshAgent> agent;  // null: a free slot
    int poly = -1;            // index in polys_
    Vec3 previous{0}, current{0}, velocity{0};
    float progress = 0;       // how fast it got on in the last step (units per second), pushes and walls included
    Rest rest;
  };

  int freeSlot();
  Member* memberOf(const NavMeshAgent& agent);
  const Member* memberOf(const NavMeshAgent& agent) const;
  void gather(float dt);
  int servedSteps(float dt, float fastest) const;
  void searchNeighbours(int served);
  void findNeighbours(int slot, float reach2);
  void listPairs();
  struct Touching {
    bool any = false;           // some member touches it
    bool held = false;          // some resting or stopped member touches it
    bool restingAhead = false;  // a resting one, in its way
  };
  struct Surroundings {
    Touching touching;
    Vec3 away{0};               // from walking neighbours too near, longer the nearer
  };
  struct Nearby {
    float dx, dz;  // from the neighbour to the member
    float d2;      // squared distance on the ground
    float reach;   // of the test it passed
    int other;     // its slot
  };
  Surroundings surroundings(int slot) const;
  Touching touchingFellows(int slot, const Nearby* fellows, std::size_t count) const;
  template <class Fn> void forEachNeighbour(int slot, Fn visit) const;
  Vec3 desiredVelocity(int slot, const Vec3& away) const;
  void steer(int slot, float dt, const Vec3& away);
  bool arrived(int slot, bool amongFellows);
  void updateResting(int slot, float dt, const Touching& fellows);
  void pushApart();
  std::size_t listOverlaps();
  void keepOnMesh(int slot);

  Mesh& mesh_;
  NavWorld::Stats& stats_;
  PolygonIndex polys_;
  FlowField field_;
  AgentGrid grid_;
  // What the neighbour passes read of a member, in 16 bytes: each
  // neighbour met costs one memory line, not one per array.
  struct Disc {
    float x = 0, z = 0;  // on the ground
    float radius = 0;
    bool resting = false, stopped = false;
  };
  std::vector<Member> members_;        // by slot
  std::vector<Vec3> positions_;        // by slot: where each stands as the step begins, for the grid and the search
  std::vector<Disc> standing_;         // by slot: where each stands as the step begins, and whether it rests (kept
                                       // up to date as the step's pass goes) or is stopped
  std::vector<Disc> going_;            // by slot: where pushApart moves each (only place and radius)
  std::vector<Vec3> moved_;            // by slot: where each goes this step
  std::vector<char> present_;          // by slot
  std::vector<AgentTraits> traits_;    // by slot: each agent's settings as the step begins
  struct Shift {
    float x = 0, z = 0;
  };
  std::vector<Shift> shift_;           // by slot: pushApart's moves of one pass
  std::vector<int> neighbours_;        // kMaxNeighbours per slot: the nearest within reach when it last searched
  std::vector<int> neighbourCount_;    // by slot
  std::vector<int> uppers_;            // kMaxNeighbours per slot: its neighbours of higher slots, nearest first,
                                       // so the pair list is rebuilt each step without a test per neighbour
  std::vector<int> upperCount_;        // by slot
  struct Pair {
    int lower, upper;                  // slots
  };
  std::vector<Pair> pairs_;            // each neighbouring pair once, from the lower slot's side, in pushApart's order
  struct Overlap {
    int lower, upper;                  // slots
    float dx, dz;                      // from upper to lower
    float reach;                       // the distance below which they overlap
  };
  std::vector<Overlap> overlaps_;      // the pairs that overlap in one pass of pushApart, in the pairs' order
  std::vector<int> free_;
  bool membersChanged_ = true;         // someone joined, left or was moved: everyone looks again
  int servedSteps_ = 0;                // steps the neighbours found serve for
  int turn_ = 0;                       // whose turn it is to look: slots turn_, turn_ + servedSteps_, ...
  int agents_ = 0;
  float maxRadius_ = tuning::kMinCrowdRadius;
};

}  // namespace engine::nav_detail
