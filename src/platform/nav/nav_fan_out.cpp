// Agents that join on one spot: where each first stands, and where it is
// spread once it knows where it is going.

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_internal.h"

namespace engine::nav_detail {

using namespace tuning;

namespace {

constexpr float kGoldenAngle = 2.39996323f;  // radians
constexpr int kMaxVisited = 16;              // polygons one move may cross

// The rank-th point of a golden-angle spiral whose points lie `spacing` apart.
Vec3 spiral(int rank, float spacing) {
  const float r = spacing * std::sqrt(static_cast<float>(rank));
  const float angle = kGoldenAngle * static_cast<float>(rank);
  return {r * std::cos(angle), 0, r * std::sin(angle)};
}

std::uint64_t spotKey(const Vec3& p) {
  const auto cell = [](float v) { return static_cast<std::uint32_t>(std::lround(v / kSameSpot)); };
  return (static_cast<std::uint64_t>(cell(p.x)) << 32) | cell(p.z);
}

}  // namespace

Vec3 FanOut::place(NavMeshAgent& agent, const MeshPoint& spot) {
  const int rank = joinedAt_[spotKey(spot.point)]++;
  if (rank == 0) return spot.point;
  placed_.push_back({Ref<NavMeshAgent>(agent), spot, rank, 0});
  Vec3 offset = spiral(rank, kFanOutRadii * std::max(agent.radius, kMinCrowdRadius));
  const float length = std::hypot(offset.x, offset.z);
  if (length > kFanOutReach) offset *= kFanOutReach / length;
  return alongSurface(spot, spot.point + offset);
}

void FanOut::spread(float dt, const std::function<void(NavMeshAgent&, const Vec3&)>& move) {
  joinedAt_.clear();
  std::erase_if(placed_, [&](Placed& p) {
    NavMeshAgent* agent = p.agent.get();
    p.age += dt;
    if (!agent || p.age > kSpreadWithin) return true;
    if (!agent->destination()) return false;
    move(*agent, spreadPoint(p, *agent->destination()));
    return true;
  });
}

// On a spiral squeezed into the wedge of 60 degrees either side of the way
// to the destination, no farther out than the destination is: every point
// of that wedge is nearer the destination than the spot.
Vec3 FanOut::spreadPoint(const Placed& placed, const Vec3& destination) const {
  constexpr float kHalfWedge = 1.04719755f;  // radians
  const Vec3& spot = placed.spot.point;
  Vec3 toward = destination - spot;
  toward.y = 0;
  const float away = std::hypot(toward.x, toward.z);
  if (away < 1e-3f) return spot;
  const float spacing = kSpreadRadii * std::max(placed.agent->radius, kMinCrowdRadius);
  // Three times the rank on a third of the circle: the spacing of a whole spiral.
  const float r = std::min(away, spacing * std::sqrt(3.0f * static_cast<float>(placed.rank)));
  const float turn = std::fmod(kGoldenAngle * static_cast<float>(placed.rank), 2 * kHalfWedge * 3) / 3 - kHalfWedge;
  const float c = std::cos(turn), s = std::sin(turn);
  const Vec3 way(toward.x * c - toward.z * s, 0, toward.x * s + toward.z * c);
  return alongSurface(placed.spot, spot + way * (r / away));
}

Vec3 FanOut::alongSurface(const MeshPoint& from, const Vec3& wanted) const {
  float reached[3];
  dtPolyRef visited[kMaxVisited];
  int count = 0;
  if (dtStatusFailed(mesh_.query().moveAlongSurface(from.poly, &from.point.x, &wanted.x, &mesh_.filter(), reached,
                                                   visited, &count, kMaxVisited)) || count == 0)
    return from.point;
  mesh_.query().getPolyHeight(visited[count - 1], reached, &reached[1]);
  return toVec(reached);
}

}  // namespace engine::nav_detail
