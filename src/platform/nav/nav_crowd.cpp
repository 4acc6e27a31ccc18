// The crowd's members: joining, leaving, growing the dtCrowd, what agents
// read back, and drawing them between steps.

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/nav/nav_internal.h"
#include "platform/scene/game_object.h"

namespace engine::nav_detail {

using namespace tuning;

namespace {

dtObstacleAvoidanceParams lowQualityAvoidance() {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.5f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  return p;
}

// Sums a polyline starting at `from`.
float lengthFrom(const float* from, const float* points, int count) {
  float total = 0;
  for (int i = 0; i < count; ++i) {
    total += dtVdist(from, points + 3 * i);
    from = points + 3 * i;
  }
  return total;
}

// Turns `t` about the vertical toward `velocity`, by at most `maxDegrees`.
void turnToward(Transform& t, const Vec3& velocity, float maxDegrees) {
  if (std::hypot(velocity.x, velocity.z) < kMinTurnSpeed || maxDegrees <= 0) return;
  const Vec3 forward = t.forward();
  // Radians from where it faces to where it walks, about +Y, -pi..pi.
  const float turn = std::atan2(forward.z * velocity.x - forward.x * velocity.z, forward.x * velocity.x + forward.z * velocity.z);
  if (std::abs(turn) < 1e-4f) return;
  const float limit = glm::radians(maxDegrees);
  t.setRotation(glm::angleAxis(std::clamp(turn, -limit, limit), axis::up) * t.rotation());
}

}  // namespace

Crowd::Crowd(Mesh& mesh, NavWorld::Stats& stats) : mesh_(mesh), stats_(stats) {
  create(kInitialCapacity, kMinCrowdRadius);
}

Crowd::~Crowd() { evacuate(); }

void Crowd::create(int capacity, float maxRadius) {
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, maxRadius, &mesh_.detour())) {
    log::error("navigation: no crowd could be made for ", capacity, " agents");
    crowd_.reset();
    capacity = 0;
  }
  if (crowd_) {
    const dtObstacleAvoidanceParams avoidance = lowQualityAvoidance();
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
  }
  members_.assign(static_cast<std::size_t>(capacity), Member{});
  avoids_.assign(static_cast<std::size_t>(capacity), 0);
  maxRadius_ = maxRadius;
}

// A new dtCrowd, bigger or for wider agents; every agent moves over with its
// position and velocity, and plans its destination again.
void Crowd::rebuild(int capacity, float maxRadius) {
  auto old = std::move(crowd_);
  auto oldMembers = std::move(members_);
  create(capacity, maxRadius);
  stats_.agents = 0;
  for (std::size_t slot = 0; slot < oldMembers.size(); ++slot) {
    NavMeshAgent* agent = oldMembers[slot].agent.get();
    if (!agent) continue;
    const dtCrowdAgent* before = old->getAgent(static_cast<int>(slot));
    agent->crowdIndex_ = -1;
    if (add(*agent, toVec(before->npos)) < 0) continue;
    Member& m = members_[static_cast<std::size_t>(agent->crowdIndex_)];
    m.previous = oldMembers[slot].previous;
    m.targetPoly = oldMembers[slot].targetPoly;
    dtVcopy(crowd_->getEditableAgent(agent->crowdIndex_)->vel, before->vel);
    agent->destinationChanged_ = agent->destination_.has_value();
  }
}

dtCrowdAgentParams Crowd::paramsFor(const NavMeshAgent& agent, bool avoid) const {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, agent.radius);
  p.height = std::max(0.01f, agent.height);
  p.maxAcceleration = std::max(0.0f, agent.acceleration);
  p.maxSpeed = std::max(0.0f, agent.speed);
  p.collisionQueryRange = p.radius * (avoid ? kAvoidQueryRangeRadii : kQueryRangeRadii);
  p.pathOptimizationRange = p.radius * kOptimiseRangeRadii;
  p.separationWeight = kSeparationWeight;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
  if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
  p.obstacleAvoidanceType = 0;
  return p;
}

int Crowd::add(NavMeshAgent& agent, const Vec3& position) {
  if (!crowd_) return -1;
  const float radius = std::max(kMinCrowdRadius, agent.radius);
  const bool full = stats_.agents >= static_cast<int>(members_.size());
  if (full || radius > maxRadius_) {
    int capacity = static_cast<int>(members_.size());
    if (full) capacity = std::min(kMaxCapacity, std::max(kInitialCapacity, capacity * 2));
    if (stats_.agents >= capacity) {
      log::warningOnce("nav-crowd-full", "navigation: the crowd is full (", capacity, " agents); \"",
                       agent.gameObject().name(), "\" stands still");
      return -1;
    }
    rebuild(capacity, std::max(radius, maxRadius_));
  }
  const dtCrowdAgentParams params = paramsFor(agent, false);
  const int slot = crowd_->addAgent(&position.x, &params);
  if (slot < 0) return -1;
  members_[static_cast<std::size_t>(slot)] = Member{Ref<NavMeshAgent>(agent), position, position};
  agent.crowdIndex_ = slot;
  ++stats_.agents;
  return slot;
}

bool Crowd::join(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0) return true;
  auto at = mesh_.nearest(agent.transform().position(), Vec3(kSnapSideways, kSnapVertical, kSnapSideways));
  if (!at) return false;
  const Vec3 start = fanOut(*at, agent.radius);
  if (add(agent, start) < 0) return false;
  agent.transform().setPosition(start);
  if (agent.destination_) {
    // Snapped on another mesh, perhaps: snap it again on this one.
    if (auto target = mesh_.snap(*agent.destination_)) setDestination(agent, *target);
    else agent.destination_.reset();
  }
  return true;
}

// Agents that join on one spot (a horde spawned at once) would stand on one
// another, and dtCrowd sees at most 32 agents around each: a pile denser
// than that never parts, and costs more every step. The k-th agent to join
// on a spot within one step starts on a golden-angle spiral around it,
// kFanOutRadii radius apart, as far as the mesh lets it.
Vec3 Crowd::fanOut(const MeshPoint& at, float radius) {
  const auto cell = [](float v) { return static_cast<std::uint32_t>(std::lround(v / kSameSpot)); };
  const int k = joinedAt_[(static_cast<std::uint64_t>(cell(at.point.x)) << 32) | cell(at.point.z)]++;
  if (k == 0) return at.point;
  constexpr float kGoldenAngle = 2.39996323f;  // radians
  const float r = kFanOutRadii * std::max(radius, kMinCrowdRadius) * std::sqrt(static_cast<float>(k));
  const float angle = kGoldenAngle * static_cast<float>(k);
  const Vec3 wanted = at.point + Vec3(r * std::cos(angle), 0, r * std::sin(angle));
  float reached[3];
  dtPolyRef visited[16];
  int count = 0;
  if (dtStatusFailed(mesh_.query().moveAlongSurface(at.poly, &at.point.x, &wanted.x, &mesh_.filter(), reached, visited,
                                                   &count, 16)) || count == 0)
    return at.point;
  mesh_.query().getPolyHeight(visited[count - 1], reached, &reached[1]);
  return toVec(reached);
}

void Crowd::leave(NavMeshAgent& agent) {
  const int slot = agent.crowdIndex_;
  if (slot < 0 || slot >= static_cast<int>(members_.size())) return;
  crowd_->removeAgent(slot);
  members_[static_cast<std::size_t>(slot)] = Member{};
  agent.crowdIndex_ = -1;
  --stats_.agents;
}

std::vector<Ref<NavMeshAgent>> Crowd::evacuate() {
  std::vector<Ref<NavMeshAgent>> out;
  for (Member& m : members_)
    if (NavMeshAgent* agent = m.agent.get()) {
      leave(*agent);
      out.emplace_back(agent);
    }
  return out;
}

bool Crowd::warp(NavMeshAgent& agent, const Vec3& point) {
  leave(agent);
  if (add(agent, point) < 0) return false;
  agent.transform().setPosition(point);
  if (agent.destination_)
    if (auto target = mesh_.snap(*agent.destination_)) setDestination(agent, *target);
  return true;
}

void Crowd::setDestination(NavMeshAgent& agent, const MeshPoint& target) {
  agent.destination_ = target.point;
  agent.destinationChanged_ = true;
  if (agent.crowdIndex_ >= 0) members_[static_cast<std::size_t>(agent.crowdIndex_)].targetPoly = target.poly;
}

const Crowd::Member* Crowd::memberOf(const NavMeshAgent& agent) const {
  const int slot = agent.crowdIndex_;
  if (slot < 0 || slot >= static_cast<int>(members_.size())) return nullptr;
  return &members_[static_cast<std::size_t>(slot)];
}

// --- what agents read --------------------------------------------------------------

float Crowd::measureRemaining(int slot) const {
  const Member& m = members_[static_cast<std::size_t>(slot)];
  const dtCrowdAgent* ag = crowd_->getAgent(slot);
  const NavMeshAgent& agent = *m.agent;
  if (agent.destinationChanged_) return glm::distance(m.current, *agent.destination_);
  if (m.held) return glm::distance(m.current, *agent.destination_) + m.detourWhenHeld;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(m.current, *agent.destination_);
  if (ag->ncorners == 0) return dtVdist(ag->npos, ag->corridor.getTarget());
  if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) return lengthFrom(ag->npos, ag->cornerVerts, ag->ncorners);
  // The end is further than the crowd's few corners: string-pull the whole corridor.
  float points[kMaxStraightPoints * 3];
  int count = 0;
  mesh_.query().findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                                 points, nullptr, nullptr, &count, kMaxStraightPoints);
  float total = lengthFrom(ag->npos, points, count);
  if (count == kMaxStraightPoints) total += dtVdist(points + 3 * (count - 1), ag->corridor.getTarget());
  return total;
}

float Crowd::remainingDistance(const NavMeshAgent& agent) const {
  const Member* m = memberOf(agent);
  if (!m || !agent.destination_) return 0;
  if (m->remainingAtStep != stepCount_ || agent.destinationChanged_) {
    m->remaining = measureRemaining(agent.crowdIndex_);
    m->remainingAtStep = agent.destinationChanged_ ? ~0ull : stepCount_;
  }
  return m->remaining;
}

bool Crowd::hasPath(const NavMeshAgent& agent) const {
  const Member* m = memberOf(agent);
  if (!m || !agent.destination_) return false;
  return m->held || crowd_->getAgent(agent.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

Vec3 Crowd::velocity(const NavMeshAgent& agent) const {
  if (!memberOf(agent)) return Vec3(0);
  return toVec(crowd_->getAgent(agent.crowdIndex_)->vel);
}

void Crowd::draw(float alpha, float frameDt) {
  if (!crowd_) return;
  for (std::size_t slot = 0; slot < members_.size(); ++slot) {
    Member& m = members_[slot];
    NavMeshAgent* agent = m.agent.get();
    if (!agent) continue;
    Transform& t = agent->transform();
    t.setPosition(glm::mix(m.previous, m.current, alpha));
    turnToward(t, toVec(crowd_->getAgent(static_cast<int>(slot))->vel), agent->angularSpeed * frameDt);
  }
}

}  // namespace engine::nav_detail
