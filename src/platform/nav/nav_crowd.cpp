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

// The cosine of the widest turn a frame allows: the same for every agent
// that turns as fast, so worked out again only when the turn changes.
float cosineOfTurn(float radians) {
  static float lastRadians = 0, lastCosine = 1;
  if (radians != lastRadians) {
    lastRadians = radians;
    lastCosine = std::cos(radians);
  }
  return lastCosine;
}

// A turn about the vertical, as a quaternion's two parts that are not zero.
struct TurnAboutUp {
  float w, y;
};

TurnAboutUp aboutUp(float radians) { return {std::cos(radians / 2), std::sin(radians / 2)}; }

// The products below are the general ones with the zero parts left out:
// the same values, for about half the work.
Vec3 flatFacing(const Quat& q) { return {(q.y * q.w + q.x * q.z) * 2, 0, 1 - (q.x * q.x + q.y * q.y) * 2}; }

Quat turned(const TurnAboutUp& t, const Quat& q) {
  return Quat(t.w * q.w - t.y * q.y, t.w * q.x + t.y * q.z, t.w * q.y + t.y * q.w, t.w * q.z - t.y * q.x);
}

}  // namespace

// Turns `t` about the vertical toward `velocity`, by at most `maxDegrees`.
// The turn is worked out from its cosine and sine, without trigonometry,
// unless it is wider than `maxDegrees`: hordes turn a little every frame.
void turnToward(Transform& t, const Vec3& velocity, float maxDegrees) {
  const float speed2 = velocity.x * velocity.x + velocity.z * velocity.z;
  if (speed2 < kMinTurnSpeed * kMinTurnSpeed || maxDegrees <= 0) return;
  const Quat rotation = t.rotation();
  const Vec3 facing = flatFacing(rotation);
  // Facing straight up or down: no way round the vertical to turn.
  const float lengths2 = speed2 * (facing.x * facing.x + facing.z * facing.z);
  if (!(lengths2 > 0)) return;
  // The cosine and sine of the turn from where it faces to where it walks,
  // about +Y: both over the two flat lengths, found with one square root.
  const float perLengths = 1 / std::sqrt(lengths2);
  const float cosine = (facing.x * velocity.x + facing.z * velocity.z) * perLengths;
  const float sine = (facing.z * velocity.x - facing.x * velocity.z) * perLengths;
  constexpr float kFacing = 1e-4f;  // radians: facing its way already
  if (cosine > 0 && std::abs(sine) < kFacing) return;
  const float limit = glm::radians(maxDegrees);
  TurnAboutUp turn;
  if (limit < glm::pi<float>() && cosine < cosineOfTurn(limit)) {
    turn = aboutUp(std::copysign(limit, sine));
  } else if (1 + cosine < 1e-6f) {
    turn = aboutUp(glm::pi<float>());  // right about
  } else {  // half the angle, from its cosine and sine
    const float perLength = 1 / std::sqrt((1 + cosine) * (1 + cosine) + sine * sine);
    turn = {(1 + cosine) * perLength, sine * perLength};
  }
  t.setRotation(turned(turn, rotation));
}

void placeBetweenSteps(NavMeshAgent& agent, const Vec3& previous, const Vec3& current, float alpha,
                       const Vec3& velocity, float frameDt) {
  Transform& t = agent.transform();
  t.setPosition(glm::mix(previous, current, alpha));
  turnToward(t, velocity, agent.angularSpeed * frameDt);
}

void AgentMover::forEachAgent(const std::function<void(NavMeshAgent&)>& visit) const {
  for (std::size_t slot = 0; slot < slotCount(); ++slot)
    if (NavMeshAgent* agent = agentIn(slot)) visit(*agent);
}

std::vector<Ref<NavMeshAgent>> AgentMover::evacuate() {
  std::vector<Ref<NavMeshAgent>> out;
  for (std::size_t slot = 0; slot < slotCount(); ++slot)
    if (NavMeshAgent* agent = agentIn(slot)) {
      leave(*agent);
      out.emplace_back(agent);
    }
  return out;
}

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
  stats_.agents -= agents_;
  agents_ = 0;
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
  const bool full = agents_ >= static_cast<int>(members_.size());
  if (full || radius > maxRadius_) {
    int capacity = static_cast<int>(members_.size());
    if (full) capacity = std::min(kMaxCapacity, std::max(kInitialCapacity, capacity * 2));
    if (agents_ >= capacity) {
      log::warningOnce("nav-crowd-full", "navigation: the crowd is full (", capacity, " agents); \"",
                       agent.gameObject().name(), "\" stands still");
      return -1;
    }
    rebuild(capacity, std::max(radius, maxRadius_));
  }
  const dtCrowdAgentParams params = paramsFor(agent, false);
  const int slot = crowd_->addAgent(&position.x, &params);
  if (slot < 0) return -1;
  Member& m = members_[static_cast<std::size_t>(slot)];
  m = Member{};
  m.agent = Ref<NavMeshAgent>(agent);
  m.previous = m.current = position;
  agent.crowdIndex_ = slot;
  ++agents_;
  ++stats_.agents;
  return slot;
}

bool Crowd::join(NavMeshAgent& agent, const MeshPoint& start, const Vec3& velocity) {
  if (agent.crowdIndex_ >= 0) return true;
  if (add(agent, start.point) < 0) return false;
  dtVcopy(crowd_->getEditableAgent(agent.crowdIndex_)->vel, &velocity.x);
  agent.transform().setPosition(start.point);
  if (agent.destination_) {
    // Snapped on another mesh, perhaps: snap it again on this one.
    if (auto target = mesh_.snap(*agent.destination_)) setDestination(agent, *target);
    else agent.destination_.reset();
  }
  return true;
}

void Crowd::leave(NavMeshAgent& agent) {
  const int slot = agent.crowdIndex_;
  if (!memberOf(agent)) return;
  crowd_->removeAgent(slot);
  members_[static_cast<std::size_t>(slot)] = Member{};
  agent.crowdIndex_ = -1;
  --agents_;
  --stats_.agents;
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
  if (agent.inHorde_ || slot < 0 || slot >= static_cast<int>(members_.size())) return nullptr;
  return &members_[static_cast<std::size_t>(slot)];
}

std::optional<MeshPoint> Crowd::placeOf(const NavMeshAgent& agent) const {
  if (!memberOf(agent)) return std::nullopt;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  return MeshPoint{ag->corridor.getFirstPoly(), toVec(ag->npos)};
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
  // Its slots outlast the agents that moved on to the horde: thousands of
  // empty ones, not worth a walk through memory every frame.
  if (!crowd_ || agents_ == 0) return;
  for (std::size_t slot = 0; slot < members_.size(); ++slot)
    if (NavMeshAgent* agent = members_[slot].agent.get())
      placeBetweenSteps(*agent, members_[slot].previous, members_[slot].current, alpha,
                        toVec(crowd_->getAgent(static_cast<int>(slot))->vel), frameDt);
}

}  // namespace engine::nav_detail
