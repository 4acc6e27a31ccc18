/*
 * Turns static boxes into the bytes of a single-tile Detour navigation mesh, or an error text.
 * bake first sorts the boxes into walkable geometry and obstacles and derives Recast's grid from
 * the settings. It then runs Recast's stages in a fixed order, each reading what the one before
 * produced: heightfield, compact heightfield, regions, contours, polygons, detail. tileFrom packs
 * the last two for Detour. geometryHash is separate from that path and reduces the same input to
 * one number, so that a kept mesh can be compared with the present geometry.
 */
#include "platform/nav/nav_bake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine::nav {

namespace {

// Bump when the baking rules below change, so every kept mesh counts as stale.
constexpr std::uint64_t kBakeRulesVersion = 1;

// The one polygon flag of the mesh: walkable. Detour's default query filter
// refuses polygons without flags.
constexpr unsigned short kWalkableFlag = 1;

// Recast's region and polygon tuning, in cells and units as Recast counts them.
constexpr float kMaxEdgeLength = 12.0f;        // units
constexpr float kMaxSimplificationError = 1.3f;  // cells
constexpr int kMinRegionSide = 8;              // cells: smaller islands are dropped
constexpr int kMergeRegionSide = 20;           // cells: smaller regions merge into neighbours
constexpr int kVertsPerPoly = 6;
constexpr float kDetailSampleDistance = 6.0f;  // cells
constexpr float kDetailSampleMaxError = 1.0f;  // cell heights

using Corners = std::array<Vec3, 8>;

// The three low bits of i pick the sign along x, y and z, which covers the 8 corners: i = 5
// (binary 101) is +x, -y, +z.
Corners cornersOf(const StaticBox& box) {
  Corners out;
  for (int i = 0; i < 8; ++i) {
    const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
    out[static_cast<std::size_t>(i)] = box.centre + box.rotation * (sign * box.halfExtents);
  }
  return out;
}

// Starts inside out, so the first point added sets both ends. Until then min is above max and the
// other methods have no meaningful result.
struct Aabb {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};
  void add(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  float footprintArea() const { return (max.x - min.x) * (max.z - min.z); }
};

Aabb boundsOf(const Corners& corners) {
  Aabb box;
  for (const Vec3& c : corners) box.add(c);
  return box;
}

// 12 triangles per box, each wound so that its normal points out of the box
// (Recast reads walkability from the normal).
void appendTriangles(const StaticBox& box, std::vector<float>& verts, std::vector<int>& tris) {
  for (int axisIndex = 0; axisIndex < 3; ++axisIndex) {
    // The two axes that span the face, taken in cyclic order so that u cross v points along the
    // positive axis: for axis 1 (y) they are z and x.
    const int u = (axisIndex + 1) % 3, v = (axisIndex + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n{0}, du{0}, dv{0};
      n[axisIndex] = side * box.halfExtents[axisIndex];
      du[u] = box.halfExtents[u];
      dv[v] = box.halfExtents[v];
      const Vec3 centre = box.centre + box.rotation * n;
      // The way from the box's centre to the face, used only for its direction. For a box with no
      // thickness along this axis it is zero, nothing flips, and both faces point along the
      // positive axis.
      const Vec3 outward = box.rotation * n;
      const Vec3 a = box.rotation * du, b = box.rotation * dv;
      const std::array<Vec3, 4> quad{centre - a - b, centre + a - b, centre + a + b, centre - a + b};
      const bool flip = glm::dot(glm::cross(quad[1] - quad[0], quad[2] - quad[0]), outward) < 0;
      // Faces share no vertices: each adds 4 of its own, so a box comes to 24 vertices and 12
      // triangles.
      const int base = static_cast<int>(verts.size() / 3);
      for (const Vec3& p : quad) verts.insert(verts.end(), {p.x, p.y, p.z});
      // Both orders split the quad along the diagonal 0-2; the flipped one swaps the last two
      // corners of each triangle, which reverses its normal.
      const std::array<int, 6> order = flip ? std::array<int, 6>{0, 2, 1, 0, 3, 2} : std::array<int, 6>{0, 1, 2, 0, 2, 3};
      for (int i : order) tris.push_back(base + i);
    }
  }
}

// The outline of a box seen from above: the convex hull of its corners on
// the ground plane (monotone chain), as (x, y, z) triples for Recast.
std::vector<float> footprintOf(const Corners& corners) {
  std::vector<Vec2> points;
  for (const Vec3& c : corners) points.emplace_back(c.x, c.z);
  // Vec2's y holds the world's z here. The chain below needs the points ordered by x, then by z.
  std::sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // Builds the lower chain, dropping a point that makes no left turn. The test is <= 0 so that
  // straight runs and duplicates go too: an upright box puts its 8 corners on 4 points, each
  // twice, and 4 remain.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain runs back from the last point but one, since the last already ends the lower
  // chain. The bound `lower` stops the popping from eating into that finished chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The walk back ends on the point it started from, so the repeated one is dropped.
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  // The height is left at 0 because the marking call takes its height range as separate arguments.
  for (const Vec2& p : hull) out.insert(out.end(), {p.x, 0.0f, p.y});
  return out;
}

// Gathers Recast's error messages, joined by "; ", so that failure() can add them to the name of
// the step. Warnings and progress messages are dropped.
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) {}
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<std::size_t>(len));
  }
};

// Recast's objects come from its own allocator and must go back through the matching rcFree call,
// not delete. These let unique_ptr do so on each early return from bake.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

struct BakeInput {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<Corners> obstacles;
  Aabb bounds;
  float groundTop = 0;
};

// Puts the triangles of all boxes into the input, obstacles included, and lists the obstacles
// again by their corners for cutting out later. `boxes` must not be empty, since the widest one is
// dereferenced; of equally wide ones the first is the ground. With the ground's top at 0 and a
// climb of 0.4, a box with its top at 0.3 stays walkable and one with its top at 1.0 becomes an
// obstacle.
BakeInput classify(const std::vector<StaticBox>& boxes, const BakeSettings& settings) {
  BakeInput scene;
  std::vector<Corners> corners;
  std::vector<Aabb> aabbs;
  for (const StaticBox& box : boxes) {
    corners.push_back(cornersOf(box));
    aabbs.push_back(boundsOf(corners.back()));
    scene.bounds.add(aabbs.back().min);
    scene.bounds.add(aabbs.back().max);
    appendTriangles(box, scene.verts, scene.tris);
  }
  const auto ground = std::max_element(aabbs.begin(), aabbs.end(),
                                       [](const Aabb& a, const Aabb& b) { return a.footprintArea() < b.footprintArea(); });
  scene.groundTop = ground->max.y;
  const float walkableTop = ground->max.y + settings.agentMaxClimb;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (aabbs[i].max.y > walkableTop) scene.obstacles.push_back(corners[i]);
  return scene;
}

rcConfig configFor(const BakeSettings& s, const Aabb& bounds, float groundTop) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Whole cells are rounded against the agent: height and radius up, climb down, so the grid never
  // promises room or a step the settings do not allow. With the default 1.8 height, 0.4 climb and
  // 0.2 cell height that is 9 and 2 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = kMaxSimplificationError;
  // Areas are counted in cells: 8 x 8 = 64, or 5.76 square units at a cell size of 0.3. A finer
  // grid therefore keeps smaller islands.
  cfg.minRegionArea = kMinRegionSide * kMinRegionSide;
  cfg.mergeRegionArea = kMergeRegionSide * kMergeRegionSide;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = kDetailSampleDistance * s.cellSize;
  cfg.detailSampleMaxError = kDetailSampleMaxError * s.cellHeight;
  // Recast rounds the top of every surface up to the next cell height: the
  // grid starts just under a cell boundary below the ground's top, so the
  // ground comes out at its true height rather than up to a cell above it.
  Vec3 min = bounds.min;
  const Vec3 max = bounds.max + Vec3(0, s.agentHeight, 0);
  const float cellsBelow = std::ceil((groundTop - min.y) / s.cellHeight) + 1;
  // With the ground's top at 0, the lowest point at -1 and cells 0.2 high, cellsBelow is 5 + 1 = 6
  // and the grid starts at -1.196. The ground's top then lies 5.98 cells up and rounds to 6, which
  // is a height of 0.004.
  min.y = groundTop - (cellsBelow - 0.02f) * s.cellHeight;
  // Copies three floats starting at x, which relies on Vec3 holding x, y and z side by side.
  std::memcpy(cfg.bmin, &min.x, sizeof cfg.bmin);
  std::memcpy(cfg.bmax, &max.x, sizeof cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

void cutOutObstacles(BakeContext& ctx, const std::vector<Corners>& obstacles, float cellHeight, rcCompactHeightfield& chf) {
  for (const Corners& corners : obstacles) {
    const Aabb box = boundsOf(corners);
    // The hull rather than the bounding box, so a box turned about the vertical cuts only the
    // ground it covers. Only surfaces within the height range passed below are marked, so ground
    // well beneath a raised box stays walkable.
    const std::vector<float> outline = footprintOf(corners);
    // Rasterising rounds a top up by a cell, and float noise may add one more.
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), box.min.y - cellHeight,
                         box.max.y + 2.5f * cellHeight, RC_NULL_AREA, chf);
  }
}

std::string failure(const BakeContext& ctx, const char* step) {
  return std::string(step) + (ctx.errors.empty() ? "" : ": " + ctx.errors);
}

BakeResult tileFrom(const rcConfig& cfg, const BakeSettings& s, rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh) {
  // Recast leaves the polygon flags at 0 for the caller to fill in.
  for (int i = 0; i < pmesh.npolys; ++i)
    if (pmesh.areas[i] == RC_WALKABLE_AREA) pmesh.flags[i] = kWalkableFlag;
  dtNavMeshCreateParams params{};
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  // Detour takes these three in world units, unlike the cell counts in cfg, so they come straight
  // from the settings.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::memcpy(params.bmin, pmesh.bmin, sizeof params.bmin);
  std::memcpy(params.bmax, pmesh.bmax, sizeof params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets Detour's queries find polygons near a point without scanning the whole tile.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (pmesh.npolys == 0 || !dtCreateNavMeshData(&params, &data, &size))
    return {{}, "no walkable surface is left (is the ground smaller than the agent, or covered?)"};
  // The bytes are copied because Detour's buffer has to be released with dtFree; the result then
  // owns an ordinary vector.
  BakeResult result{std::vector<unsigned char>(data, data + size), {}};
  dtFree(data);
  return result;
}

}  // namespace

// Mixes in the rules version, the settings, the number of boxes and then each box in turn. The
// order counts: the same boxes listed differently give another hash, so callers must list them in
// a stable order.
std::uint64_t geometryHash(const std::vector<StaticBox>& boxes, const BakeSettings& settings) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  auto mix = [&h](std::int64_t v) {
    // Takes the bytes by shifting, lowest first, so the hash does not depend on the machine's byte
    // order.
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  // Quantised, so that float noise from parsing or transforms is not a change.
  auto mixFloat = [&mix](float f, float steps) { mix(std::llround(static_cast<double>(f) * steps)); };
  mix(static_cast<std::int64_t>(kBakeRulesVersion));
  for (float f : {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlope,
                  settings.cellSize, settings.cellHeight})
    mixFloat(f, 1e4f);
  mix(static_cast<std::int64_t>(boxes.size()));
  for (const StaticBox& box : boxes) {
    // q and -q are the same rotation, so the sign with w not below 0 is used for both.
    const Quat q = box.rotation.w < 0 ? -box.rotation : box.rotation;
    // Thousandths of a unit: 1.2341 and 1.2344 both become 1234, while 1.236 becomes 1236.
    for (int i = 0; i < 3; ++i) mixFloat(box.centre[i], 1e3f);
    for (int i = 0; i < 3; ++i) mixFloat(box.halfExtents[i], 1e3f);
    for (float c : {q.w, q.x, q.y, q.z}) mixFloat(c, 1e5f);
  }
  return h;
}

BakeResult bake(const std::vector<StaticBox>& boxes, const BakeSettings& s) {
  if (boxes.empty()) return {{}, "no static colliders"};
  // configFor divides by both cell sizes, so they have to be checked before it runs.
  if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0 || s.agentRadius < 0 || s.agentMaxClimb < 0)
    return {{}, "cell sizes and agent height must be above 0, agent radius and climb not below 0"};
  const BakeInput scene = classify(boxes, s);
  const rcConfig cfg = configFor(s, scene.bounds, scene.groundTop);
  BakeContext ctx;

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return {{}, failure(ctx, "heightfield")};
  const int nverts = static_cast<int>(scene.verts.size() / 3), ntris = static_cast<int>(scene.tris.size() / 3);
  // Zero is Recast's null area. The marking call below changes only triangles within the slope
  // limit, so steeper ones stay unwalkable.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, scene.verts.data(), nverts, scene.tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, scene.verts.data(), nverts, scene.tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    return {{}, failure(ctx, "rasterising")};
  // This filter only makes spans walkable and the next two only rule them out. Run after them, it
  // could bring back ledges or low gaps they had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return {{}, failure(ctx, "compact heightfield")};
  // The compact heightfield holds what later steps need, so the full one is freed before they
  // allocate more.
  solid.reset();
  // Must come before the erosion, which then keeps the agent's radius away from the cut edges as
  // well as from the outer border.
  cutOutObstacles(ctx, scene.obstacles, cfg.ch, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {{}, failure(ctx, "eroding")};
  // rcBuildRegions grows its regions from these distances, so this step cannot be left out or
  // moved after it.
  if (!rcBuildDistanceField(&ctx, *chf)) return {{}, failure(ctx, "distance field")};
  // The 0 is the border size: a single tile has no neighbours to overlap with.
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {{}, failure(ctx, "regions")};

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return {{}, failure(ctx, "contours")};
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return {{}, failure(ctx, "polygons")};
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  // Samples heights from the compact heightfield again, so chf has to live until this call is
  // done.
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return {{}, failure(ctx, "detail mesh")};
  return tileFrom(cfg, s, *pmesh, *dmesh);
}

}  // namespace engine::nav
