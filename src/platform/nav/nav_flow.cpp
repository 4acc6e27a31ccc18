// What the horde reads of the mesh: its polygons' outlines, the flow field
// toward the target, and the grid its agents are found on.

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/nav/nav_horde.h"

namespace engine::nav_detail {

namespace {

// Gates are pulled in from the corners of their edges by this much (units),
// at most a quarter of the edge: agents cut round corners, not along walls.
constexpr float kCornerMargin = 0.2f;
constexpr float kFlatTolerance = 1e-3f;  // units of height

float cross2D(const Vec3& origin, const Vec3& a, const Vec3& b) {
  return (a.x - origin.x) * (b.z - origin.z) - (a.z - origin.z) * (b.x - origin.x);
}

// The point of segment a-b nearest to `p`, on the ground plane.
Vec3 nearestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = b - a;
  const float length2 = ab.x * ab.x + ab.z * ab.z;
  if (length2 <= 0) return a;
  const float t = std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / length2, 0.0f, 1.0f);
  return a + ab * t;
}

// Where the line from `from` to `to` crosses segment a-b, or the end of the
// segment nearest to that line when it passes outside.
Vec3 crossingOrNearestEnd(const Vec3& a, const Vec3& b, const Vec3& from, const Vec3& to) {
  const float da = cross2D(from, to, a), db = cross2D(from, to, b);
  if ((da <= 0 && db >= 0) || (da >= 0 && db <= 0)) {
    const float t = da == db ? 0.5f : da / (da - db);
    return a + (b - a) * t;
  }
  return std::abs(da) < std::abs(db) ? a : b;
}

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// --- polygons ------------------------------------------------------------------

PolygonIndex::PolygonIndex(const Mesh& mesh) : mesh_(mesh) {
  const dtNavMesh& detour = mesh.detour();
  tile_ = detour.getTile(0);
  if (!tile_ || !tile_->header) return;
  base_ = detour.getPolyRefBase(tile_);
  min_ = toVec(tile_->header->bmin);
  max_ = toVec(tile_->header->bmax);
  polys_.resize(static_cast<std::size_t>(tile_->header->polyCount));
  for (int i = 0; i < count(); ++i) {
    const dtPoly& p = tile_->polys[i];
    Outline& o = polys_[static_cast<std::size_t>(i)];
    // What the query filter lets through (its flags), without a call per polygon.
    const dtQueryFilter& filter = mesh.filter();
    o.walkable = p.getType() == DT_POLYTYPE_GROUND && (p.flags & filter.getIncludeFlags()) != 0 &&
                 (p.flags & filter.getExcludeFlags()) == 0;
    o.height = vertex(i, 0).y;
    o.flat = true;
    for (int c = 1; c < p.vertCount; ++c) o.flat = o.flat && std::abs(vertex(i, c).y - o.height) <= kFlatTolerance;
    addEdges(i, o);
  }
}

// Each edge as a line whose inner side is positive, whichever way the
// outline winds: `contains` then needs a multiply-add per edge.
void PolygonIndex::addEdges(int index, Outline& outline) {
  const int corners = tile_->polys[index].vertCount;
  float winding = 0;
  for (int c = 2; c < corners; ++c) winding += cross2D(vertex(index, 0), vertex(index, c - 1), vertex(index, c));
  const float inward = winding < 0 ? -1.0f : 1.0f;
  outline.firstEdge = static_cast<int>(edges_.size());
  outline.edges = corners;
  for (int c = 0, prev = corners - 1; c < corners; prev = c++) {
    const Vec3 a = vertex(index, prev), b = vertex(index, c);
    const float nx = -(b.z - a.z) * inward, nz = (b.x - a.x) * inward;
    edges_.push_back({nx, nz, nx * a.x + nz * a.z});
  }
}

int PolygonIndex::indexOf(dtPolyRef ref) const {
  const unsigned int index = mesh_.detour().decodePolyIdPoly(ref);
  if (!tile_ || ref == 0 || index >= polys_.size() || refOf(static_cast<int>(index)) != ref) return -1;
  return static_cast<int>(index);
}

Vec3 PolygonIndex::vertex(int index, int corner) const {
  return toVec(&tile_->verts[tile_->polys[index].verts[corner] * 3]);
}

bool PolygonIndex::contains(int index, const Vec3& p, float& height) const {
  if (index < 0 || index >= count()) return false;
  const Outline& o = polys_[static_cast<std::size_t>(index)];
  // Convex: inside when on the inner side of every edge (or on it).
  const Edge* edge = &edges_[static_cast<std::size_t>(o.firstEdge)];
  for (int e = 0; e < o.edges; ++e)
    if (edge[e].nx * p.x + edge[e].nz * p.z < edge[e].d) return false;
  height = o.height;
  if (!o.flat) mesh_.query().getPolyHeight(refOf(index), &p.x, &height);
  return true;
}

// --- the flow field ----------------------------------------------------------------

// Dijkstra from the target's polygon outward over shared edges; a polygon's
// gate is the point of its exit edge nearest to the next polygon's gate, so
// the way bends only at corners.
void FlowField::build(const PolygonIndex& polys, int targetIndex, const Vec3& target) {
  cells_.assign(static_cast<std::size_t>(polys.count()), Cell{});
  target_ = targetIndex;
  if (targetIndex < 0 || targetIndex >= polys.count()) return;
  Cell& goal = cells_[static_cast<std::size_t>(targetIndex)];
  goal.cost = 0;
  goal.gate = target;
  using Entry = std::pair<float, int>;  // cost, polygon: ties go to the lower index
  std::vector<Entry> open{{0.0f, targetIndex}};
  std::vector<char> done(cells_.size(), 0);
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<>());
    const auto [cost, index] = open.back();
    open.pop_back();
    if (done[static_cast<std::size_t>(index)] || cost > cells_[static_cast<std::size_t>(index)].cost) continue;
    done[static_cast<std::size_t>(index)] = 1;
    relax(polys, index, open);
  }
}

// Offers every walkable neighbour of `from` the way through `from`.
void FlowField::relax(const PolygonIndex& polys, int from, std::vector<std::pair<float, int>>& open) {
  const dtPoly& poly = polys.poly(from);
  const Cell& here = cells_[static_cast<std::size_t>(from)];
  for (int edge = 0; edge < poly.vertCount; ++edge) {
    const unsigned short link = poly.neis[edge];
    if (link == 0 || (link & DT_EXT_LINK)) continue;  // a wall, or another tile
    const int next = link - 1;
    if (next >= polys.count()) continue;
    // The same edge, seen from the neighbour, is the neighbour's exit.
    Vec3 a = polys.vertex(from, edge), b = polys.vertex(from, (edge + 1) % poly.vertCount);
    const float margin = std::min(kCornerMargin, 0.25f * flatDistance(a, b));
    const Vec3 along = flatDistance(a, b) > 0 ? (b - a) / flatDistance(a, b) : Vec3(0);
    a += along * margin;
    b -= along * margin;
    const Vec3 gate = nearestOnSegment(a, b, here.gate);
    const float cost = here.cost + glm::distance(gate, here.gate);
    Cell& there = cells_[static_cast<std::size_t>(next)];
    if (!polys.walkable(next) || cost >= there.cost) continue;
    there = Cell{cost, from, gate, a, b};
    open.emplace_back(cost, next);
    std::push_heap(open.begin(), open.end(), std::greater<>());
  }
}

Vec3 FlowField::aim(int index, const Vec3& from, const Vec3& destination) const {
  if (index == target_ || !reaches(index)) return destination;
  const Cell& cell = cells_[static_cast<std::size_t>(index)];
  const Cell& next = cells_[static_cast<std::size_t>(cell.next)];
  const Vec3& beyond = cell.next == target_ ? destination : next.gate;
  return crossingOrNearestEnd(cell.edgeA, cell.edgeB, from, beyond);
}

float FlowField::wayLeft(int index, const Vec3& from, const Vec3& destination) const {
  if (index == target_ || !reaches(index)) return glm::distance(from, destination);
  const Cell& cell = cells_[static_cast<std::size_t>(index)];
  return glm::distance(from, cell.gate) + cell.cost;
}

// --- the grid ---------------------------------------------------------------------

void AgentGrid::setCellSize(float cellSize) {
  perCell_ = 1 / std::max(cellSize, 0.1f);
}

// The grid spans the agents' bounds, not the mesh's: a horde covers a small
// part of a large map, and every cell costs its share of each refill.
void AgentGrid::cover(const std::vector<Vec3>& positions, const std::vector<char>& present) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (std::size_t slot = 0; slot < positions.size(); ++slot)
    if (present[slot]) {
      lo = glm::min(lo, positions[slot]);
      hi = glm::max(hi, positions[slot]);
    }
  if (lo.x > hi.x) lo = hi = Vec3(0);
  min_ = lo;
  columns_ = static_cast<int>((hi.x - lo.x) * perCell_) + 1;
  rows_ = static_cast<int>((hi.z - lo.z) * perCell_) + 1;
  starts_.assign(static_cast<std::size_t>(columns_ * rows_ + 1), 0);
}

// Every agent filled in lies within the bounds: no floor needed, and the
// limit only catches rounding at the far edge.
int AgentGrid::cellX(float x) const { return std::min(static_cast<int>((x - min_.x) * perCell_), columns_ - 1); }

int AgentGrid::cellZ(float z) const { return std::min(static_cast<int>((z - min_.z) * perCell_), rows_ - 1); }

// A counting sort by cell: slots stay in ascending order within each cell.
void AgentGrid::fill(const std::vector<Vec3>& positions, const std::vector<char>& present) {
  cover(positions, present);
  cellOf_.assign(positions.size(), -1);
  int placed = 0;
  for (std::size_t slot = 0; slot < positions.size(); ++slot) {
    if (!present[slot]) continue;
    const int cell = cellZ(positions[slot].z) * columns_ + cellX(positions[slot].x);
    cellOf_[slot] = cell;
    ++starts_[static_cast<std::size_t>(cell) + 1];
    ++placed;
  }
  for (std::size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
  slots_.resize(static_cast<std::size_t>(placed));
  sorted_.resize(static_cast<std::size_t>(placed));
  next_.assign(starts_.begin(), starts_.end() - 1);
  for (std::size_t slot = 0; slot < positions.size(); ++slot) {
    if (cellOf_[slot] < 0) continue;
    const auto at = static_cast<std::size_t>(next_[static_cast<std::size_t>(cellOf_[slot])]++);
    slots_[at] = static_cast<int>(slot);
    sorted_[at] = positions[slot];
  }
}

}  // namespace engine::nav_detail
