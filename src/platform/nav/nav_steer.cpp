// One crowd step: plan changed destinations, hold or release agents, choose
// who avoids, part stacked agents, then dtCrowd's update.

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/nav/nav_internal.h"
#include "platform/scene/game_object.h"

namespace engine::nav_detail {

using namespace tuning;

// --- planning --------------------------------------------------------------------

// A corridor from the cache, or searched within what is left of this step's
// iterations; null when the search would need more (the crowd's own planner,
// which requestMoveTarget set going, finds it over its next updates).
const PathCache::Path* Crowd::pathBetween(dtPolyRef from, dtPolyRef to, const float* start, const float* end) {
  if (const PathCache::Path* known = paths_.find(from, to)) return known;
  if (searchIterationsLeft_ <= 0) return nullptr;
  ++stats_.pathSearches;
  dtNavMeshQuery& query = mesh_.query();
  if (dtStatusFailed(query.initSlicedFindPath(from, to, start, end, &mesh_.filter()))) return nullptr;
  int iterations = 0;
  const dtStatus status = query.updateSlicedFindPath(searchIterationsLeft_, &iterations);
  searchIterationsLeft_ -= iterations;
  if (dtStatusInProgress(status)) return nullptr;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  if (dtStatusFailed(query.finalizeSlicedFindPath(polys, &count, kMaxPathPolys)) || count == 0) return nullptr;
  return &paths_.insert(from, to, {std::vector<dtPolyRef>(polys, polys + count), polys[count - 1] != to});
}

// The crowd would search every new destination itself, a few agents per
// update; corridors found here are shared by every agent that starts in the
// same polygon (a horde from one spawn point costs one search).
void Crowd::plan(int slot) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  NavMeshAgent& agent = *m.agent;
  agent.destinationChanged_ = false;
  dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
  const float* target = &agent.destination_->x;
  if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      ag->corridor.getLastPoly() == m.targetPoly && !ag->partial) {
    // Still in the polygon the path ends in: slide the end of the path.
    ag->corridor.moveTargetPosition(target, &mesh_.query(), &mesh_.filter());
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    ag->targetRef = m.targetPoly = ag->corridor.getLastPoly();
    return;
  }
  crowd_->requestMoveTarget(slot, m.targetPoly, target);
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  const PathCache::Path* path = pathBetween(ag->corridor.getFirstPoly(), m.targetPoly, ag->npos, target);
  if (!path) return;
  float end[3];
  dtVcopy(end, target);
  if (path->partial) mesh_.query().closestPointOnPoly(path->polys.back(), target, end, nullptr);
  ag->corridor.setCorridor(end, path->polys.data(), static_cast<int>(path->polys.size()));
  ag->partial = path->partial;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
}

// --- resting ---------------------------------------------------------------------

// Whether the path left is at most `limit` long; the crowd's few corners
// usually answer it without string-pulling the whole corridor. A held agent
// has no path in the crowd: its straight line counts.
bool Crowd::pathLeftWithin(int slot, float limit) const {
  const Member& m = members_[static_cast<std::size_t>(slot)];
  if (m.held) return distance2D(m.current, *m.agent->destination_) <= limit;
  const dtCrowdAgent* ag = crowd_->getAgent(slot);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
  if (ag->ncorners == 0) return dtVdist(ag->npos, ag->corridor.getTarget()) <= limit;
  float corners = 0;
  const float* from = ag->npos;
  for (int i = 0; i < ag->ncorners && corners <= limit; ++i) {
    corners += dtVdist(from, ag->cornerVerts + 3 * i);
    from = ag->cornerVerts + 3 * i;
  }
  if (corners > limit) return false;
  if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) return true;
  return remainingDistance(*m.agent) <= limit;
}

// Whether an agent bound for the same destination touches this one; with
// `restingAhead`, only a resting one that stands in its way (within 30
// degrees of the straight line to the destination).
bool Crowd::touchesFellow(int slot, bool restingAhead) const {
  constexpr float kAheadCosine = 0.87f;
  const Member& m = members_[static_cast<std::size_t>(slot)];
  const Vec3& destination = *m.agent->destination_;
  const dtCrowdAgent* ag = crowd_->getAgent(slot);
  const Vec3 way = destination - m.current;
  for (int i = 0; i < ag->nneis; ++i) {
    const Member& other = members_[static_cast<std::size_t>(ag->neis[i].idx)];
    const NavMeshAgent* them = other.agent.get();
    if (!them || !them->destination_ || glm::distance(*them->destination_, destination) > kSameDestinationRadius)
      continue;
    const float touching = ag->params.radius + crowd_->getAgent(ag->neis[i].idx)->params.radius + kTouchingGap;
    if (ag->neis[i].dist > touching * touching) continue;  // squared distances
    if (!restingAhead) return true;
    const Vec3 toThem = other.current - m.current;
    const float lengths = std::hypot(way.x, way.z) * std::hypot(toThem.x, toThem.z);
    if (other.rest.resting && way.x * toThem.x + way.z * toThem.z >= kAheadCosine * lengths) return true;
  }
  return false;
}

AgentTraits AgentTraits::of(const NavMeshAgent& agent) {
  return {agent.destination(), agent.speed, agent.acceleration, agent.radius, agent.stoppingDistance, agent.isStopped()};
}

bool Rest::mayRest(const AgentTraits& agent) {
  const std::optional<Vec3>& destination = agent.destination;
  const bool movedOn = resting && destination && glm::distance(restingFor, *destination) > kSameDestinationRadius;
  if (!destination || agent.stopped || movedOn) {
    stuckFor = 0;
    resting = arrived = false;
  }
  return destination && !agent.stopped;
}

bool Rest::update(const AgentTraits& agent, float dt, bool heldUp, bool arrivedNow, bool restingAhead) {
  stuckFor = heldUp ? stuckFor + dt : 0;
  const bool wasResting = resting;
  resting = arrivedNow || restingAhead || stuckFor >= kStuckSeconds;
  if (resting && !wasResting) restingFor = agent.destination.value_or(restingFor);
  return resting;
}

float Rest::arrivalReach(const AgentTraits& agent, float speed, bool amongFellows) const {
  const float braking = agent.acceleration > 0 ? speed * speed / (2 * agent.acceleration) : 0;
  const float slack = arrived ? std::max(agent.radius, braking) : braking;
  return std::max(agent.stoppingDistance, amongFellows ? kCrowdedArrivalRadii * agent.radius : kArrivalDistance) + slack;
}

bool Crowd::arrived(int slot, bool amongFellows) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  const NavMeshAgent& agent = *m.agent;
  if (agent.destinationChanged_ && !m.held) return m.rest.arrived = false;  // its corners lead elsewhere
  const float speed = dtVlen(crowd_->getAgent(slot)->vel);
  m.rest.arrived = pathLeftWithin(slot, m.rest.arrivalReach(AgentTraits::of(agent), speed, amongFellows));
  return m.rest.arrived;
}

// See Rest: agents bound for one destination settle round it. dtCrowd parts
// overlapping agents only a few neighbours at a time, and sees at most 32
// around each, so a crush overlaps ever deeper and costs ever more.
bool Crowd::rests(int slot, float dt) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  const AgentTraits agent = AgentTraits::of(*m.agent);
  if (!m.rest.mayRest(agent)) return false;
  const bool amongFellows = touchesFellow(slot, false);
  const bool slow = dtVlen(crowd_->getAgent(slot)->vel) < kStuckSpeedFraction * agent.speed;
  const bool arrivedNow = arrived(slot, amongFellows);
  return m.rest.update(agent, dt, amongFellows && slow, arrivedNow, !arrivedNow && touchesFellow(slot, true));
}

// Held (stopped or resting), an agent has no target in the crowd: it brakes,
// and the crowd spends nothing on its path. Released, it plans again, the
// path cache answering mostly.
void Crowd::holdOrRelease(int slot, float dt) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  NavMeshAgent& agent = *m.agent;
  const bool hold = rests(slot, dt) || agent.stopped_;
  if (hold == m.held) return;
  if (hold) {
    if (agent.destination_)
      m.detourWhenHeld = remainingDistance(agent) - glm::distance(m.current, *agent.destination_);
    crowd_->resetMoveTarget(slot);
  } else if (agent.destination_) {
    agent.destinationChanged_ = true;
  }
  m.held = hold;
  m.remainingAtStep = ~0ull;
}

// --- the step --------------------------------------------------------------------

void Crowd::chooseAvoiders() {
  std::vector<std::pair<float, std::size_t>> near;
  for (std::size_t slot = 0; slot < members_.size(); ++slot) {
    const Member& m = members_[slot];
    avoids_[slot] = 0;
    if (!m.agent || !m.agent->destination_ || m.held) continue;
    const float d = distance2D(m.current, *m.agent->destination_);
    if (d < kAvoidanceRange) near.emplace_back(d, slot);
  }
  if (near.size() > kMaxAvoiding) {
    std::nth_element(near.begin(), near.begin() + kMaxAvoiding, near.end());
    near.resize(kMaxAvoiding);
  }
  for (const auto& entry : near) avoids_[entry.second] = 1;
}

// The crowd's parameters are written only when they change.
void Crowd::applyParams(int slot) {
  const NavMeshAgent& agent = *members_[static_cast<std::size_t>(slot)].agent;
  const dtCrowdAgentParams wanted = paramsFor(agent, avoids_[static_cast<std::size_t>(slot)] != 0);
  const dtCrowdAgentParams& now = crowd_->getAgent(slot)->params;
  if (wanted.radius > maxRadius_ + 1e-4f)
    log::warningOnce("nav-radius-grew", "navigation: \"", agent.gameObject().name(),
                     "\" grew wider than the crowd was made for; its neighbours may overlap it");
  if (now.radius != wanted.radius || now.height != wanted.height || now.maxAcceleration != wanted.maxAcceleration ||
      now.maxSpeed != wanted.maxSpeed || now.updateFlags != wanted.updateFlags)
    crowd_->updateAgentParameters(slot, &wanted);
}

// dtCrowd pushes overlapping agents apart along the line between them, but
// two agents standing exactly on each other (joined on one spot, or squeezed
// together) have no such line and never part. Each such agent is nudged its
// own way (a golden angle per slot) before the update.
void Crowd::unstack() {
  constexpr float kGoldenAngle = 2.39996323f;  // radians
  for (std::size_t slot = 0; slot < members_.size(); ++slot) {
    if (!members_[slot].agent) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(static_cast<int>(slot));
    if (ag->nneis == 0 || ag->neis[0].dist > kTogether * kTogether) continue;  // squared distances
    const float angle = kGoldenAngle * static_cast<float>(slot);
    const float nudge = kNudgeRadii * ag->params.radius;
    ag->npos[0] += nudge * std::cos(angle);
    ag->npos[2] += nudge * std::sin(angle);
  }
}

void Crowd::step(float dt) {
  if (!crowd_) return;
  if (agents_ == 0) {  // dtCrowd's update walks every slot even so
    ++stepCount_;
    ++stats_.crowdSteps;
    return;
  }
  searchIterationsLeft_ = kMaxSearchIterationsPerStep;
  unstack();
  for (std::size_t slot = 0; slot < members_.size(); ++slot) {
    Member& m = members_[slot];
    NavMeshAgent* agent = m.agent.get();
    if (!agent) continue;
    m.previous = m.current;
    holdOrRelease(static_cast<int>(slot), dt);
    if (!m.held && agent->destinationChanged_) plan(static_cast<int>(slot));
  }
  chooseAvoiders();
  for (std::size_t slot = 0; slot < members_.size(); ++slot)
    if (members_[slot].agent) applyParams(static_cast<int>(slot));
  crowd_->update(dt, nullptr);
  ++stepCount_;
  ++stats_.crowdSteps;
  for (std::size_t slot = 0; slot < members_.size(); ++slot)
    if (members_[slot].agent) members_[slot].current = toVec(crowd_->getAgent(static_cast<int>(slot))->npos);
}

}  // namespace engine::nav_detail
