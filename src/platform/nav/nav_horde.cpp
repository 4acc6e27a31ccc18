// The horde's members and its step: follow the field, keep apart, settle
// round the target as the crowd does, stay on the mesh.

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/nav/nav_horde.h"
#include "platform/scene/game_object.h"

namespace engine::nav_detail {

using namespace tuning;

namespace {

constexpr float kNeighbourReachRadii = 3.0f;   // neighbours are looked for this many (largest) radii away
constexpr float kSeparationReach = 1.1f;       // walking agents steer apart within this much of their radii's sum
constexpr int kPushIterations = 3;             // passes that part overlapping agents each step
constexpr int kMostNeighbourSteps = 6;         // steps the neighbours found may serve for
constexpr float kOverlapSlack = 0.005f;        // units: overlaps this small are left, so a packed horde stands still
constexpr int kMaxVisited = 16;                // polygons one move may cross
constexpr float kGoldenAngle = 2.39996323f;    // radians

float flatLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
float flatLength2(const Vec3& v) { return v.x * v.x + v.z * v.z; }

// A unit direction of its own for an agent standing exactly on another.
Vec3 ownDirection(int slot) {
  const float angle = kGoldenAngle * static_cast<float>(slot);
  return {std::cos(angle), 0, std::sin(angle)};
}

// No square root unless it is too long: most velocities are not.
Vec3 clampLength(const Vec3& v, float limit) {
  const float length2 = flatLength2(v);
  return length2 > limit * limit ? v * (limit / std::sqrt(length2)) : v;
}

// Someone within reach of an agent looking for neighbours.
struct Candidate {
  float d2;  // squared distance on the ground
  int slot;
};
constexpr int kMostCandidates = 48;  // gathered before the farthest are dropped

// Puts the first `count` candidates in order of distance, keeping the order
// met among equals, and returns how many of them are kept.
int keepNearest(Candidate* candidates, int count) {
  for (int i = 1; i < count; ++i) {
    const Candidate c = candidates[i];
    int at = i;
    for (; at > 0 && candidates[at - 1].d2 > c.d2; --at) candidates[at] = candidates[at - 1];
    candidates[at] = c;
  }
  return std::min(count, kMaxNeighbours);
}

}  // namespace

Horde::Horde(Mesh& mesh, NavWorld::Stats& stats) : mesh_(mesh), stats_(stats), polys_(mesh) {
  grid_.setCellSize(kNeighbourReachRadii * maxRadius_);
}

Horde::~Horde() { evacuate(); }

// --- members --------------------------------------------------------------------

int Horde::freeSlot() {
  if (!free_.empty()) {
    const int slot = free_.back();
    free_.pop_back();
    return slot;
  }
  members_.emplace_back();
  return static_cast<int>(members_.size()) - 1;
}

bool Horde::join(NavMeshAgent& agent, const MeshPoint& start, const Vec3& velocity) {
  const int poly = polys_.indexOf(start.poly);
  if (poly < 0) return false;
  const int slot = freeSlot();
  Member& m = members_[static_cast<std::size_t>(slot)];
  m = Member{};
  m.agent = Ref<NavMeshAgent>(agent);
  m.poly = poly;
  m.previous = m.current = start.point;
  m.velocity = velocity;
  agent.crowdIndex_ = slot;
  agent.inHorde_ = true;
  agent.destinationChanged_ = false;  // the field leads it: nothing to plan
  membersChanged_ = true;
  ++agents_;
  ++stats_.agents;
  ++stats_.hordeAgents;
  if (agent.radius > maxRadius_) {
    maxRadius_ = agent.radius;
    grid_.setCellSize(kNeighbourReachRadii * maxRadius_);
  }
  return true;
}

void Horde::leave(NavMeshAgent& agent) {
  Member* m = memberOf(agent);
  if (!m) return;
  *m = Member{};
  membersChanged_ = true;
  free_.push_back(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.inHorde_ = false;
  --agents_;
  --stats_.agents;
  --stats_.hordeAgents;
}

Horde::Member* Horde::memberOf(const NavMeshAgent& agent) {
  return const_cast<Member*>(std::as_const(*this).memberOf(agent));
}

const Horde::Member* Horde::memberOf(const NavMeshAgent& agent) const {
  const int slot = agent.crowdIndex_;
  if (!agent.inHorde_ || slot < 0 || slot >= static_cast<int>(members_.size())) return nullptr;
  return &members_[static_cast<std::size_t>(slot)];
}

std::optional<MeshPoint> Horde::placeOf(const NavMeshAgent& agent) const {
  const Member* m = memberOf(agent);
  if (!m) return std::nullopt;
  return MeshPoint{polys_.refOf(m->poly), m->current};
}

void Horde::setDestination(NavMeshAgent& agent, const MeshPoint& target) {
  agent.destination_ = target.point;
  agent.destinationChanged_ = false;
}

void Horde::setTarget(const MeshPoint& target) {
  const int index = polys_.indexOf(target.poly);
  if (index == field_.target()) return;
  field_.build(polys_, index, target.point);
  ++stats_.flowFieldBuilds;
}

float Horde::remainingDistance(const NavMeshAgent& agent) const {
  const Member* m = memberOf(agent);
  if (!m || !agent.destination_) return 0;
  return field_.wayLeft(m->poly, m->current, *agent.destination_);
}

bool Horde::hasPath(const NavMeshAgent& agent) const {
  const Member* m = memberOf(agent);
  if (!m || !agent.destination_) return false;
  return m->rest.resting || agent.stopped_ || field_.reaches(m->poly);
}

Vec3 Horde::velocity(const NavMeshAgent& agent) const {
  const Member* m = memberOf(agent);
  return m ? m->velocity : Vec3(0);
}

bool Horde::warp(NavMeshAgent& agent, const Vec3& point) {
  Member* m = memberOf(agent);
  if (!m) return false;
  const auto at = mesh_.nearest(point, Vec3(kSnapSideways, kSnapVertical, kSnapSideways));
  if (!at) return false;
  m->poly = polys_.indexOf(at->poly);
  m->previous = m->current = at->point;
  m->velocity = Vec3(0);
  m->rest.resting = m->rest.arrived = false;
  membersChanged_ = true;  // its neighbours are elsewhere now
  agent.transform().setPosition(at->point);
  return true;
}

void Horde::draw(float alpha, float frameDt) {
  for (Member& m : members_)
    if (NavMeshAgent* agent = m.agent.get()) placeBetweenSteps(*agent, m.previous, m.current, alpha, m.velocity, frameDt);
}

// --- the step ----------------------------------------------------------------------

// Where everyone stands, and each one's nearest neighbours.
void Horde::gather(float dt) {
  const std::size_t slots = members_.size();
  float fastest = 0;
  positions_.resize(slots);
  moved_.resize(slots);
  present_.assign(slots, 0);
  traits_.resize(slots);
  standing_.resize(slots);
  for (std::size_t slot = 0; slot < slots; ++slot) {
    Member& m = members_[slot];
    m.previous = m.current;
    positions_[slot] = moved_[slot] = m.current;
    const NavMeshAgent* agent = m.agent.get();
    present_[slot] = agent != nullptr;
    traits_[slot] = agent ? AgentTraits::of(*agent) : AgentTraits{};
    standing_[slot] = {m.current.x, m.current.z, traits_[slot].radius, m.rest.resting, traits_[slot].stopped};
    fastest = std::max(fastest, traits_[slot].speed);
  }
  searchNeighbours(servedSteps(dt, fastest));
}

// The reach leaves room beyond touching: the neighbours found serve for as
// many steps as two agents need to close that gap walking at each other (at
// most kMostNeighbourSteps).
int Horde::servedSteps(float dt, float fastest) const {
  const float room = (kNeighbourReachRadii - 2) * maxRadius_;
  const float closing = 2 * fastest * dt;
  return closing > 0 ? std::clamp(static_cast<int>(room / closing), 1, kMostNeighbourSteps) : kMostNeighbourSteps;
}

// Each step one member in `served` looks again, by turns, so no step pays
// for them all and nobody's neighbours serve longer than `served` steps.
// Everyone looks when someone joined, left or was moved, or the turns change.
void Horde::searchNeighbours(int served) {
  const std::size_t slots = members_.size();
  const bool everyone = membersChanged_ || served != servedSteps_ || neighbourCount_.size() != slots;
  grid_.fill(positions_, present_);
  if (everyone) {
    neighbours_.assign(slots * kMaxNeighbours, -1);
    neighbourCount_.assign(slots, 0);
    uppers_.assign(slots * kMaxNeighbours, -1);
    upperCount_.assign(slots, 0);
    servedSteps_ = served;
    turn_ = 0;
  }
  const std::size_t first = everyone ? 0 : static_cast<std::size_t>(turn_);
  const std::size_t stride = everyone ? 1 : static_cast<std::size_t>(served);
  const float reach2 = (kNeighbourReachRadii * maxRadius_) * (kNeighbourReachRadii * maxRadius_);
  for (std::size_t slot = first; slot < slots; slot += stride)
    if (present_[slot]) findNeighbours(static_cast<int>(slot), reach2);
  turn_ = (turn_ + 1) % served;
  listPairs();
  membersChanged_ = false;
}

// The passes of pushApart walk one flat list.
void Horde::listPairs() {
  std::size_t total = 0;
  for (const int count : upperCount_) total += static_cast<std::size_t>(count);
  pairs_.resize(total);
  Pair* out = pairs_.data();
  for (std::size_t slot = 0; slot < members_.size(); ++slot) {
    const int* upper = &uppers_[slot * kMaxNeighbours];
    for (int i = 0; i < upperCount_[slot]; ++i) *out++ = {static_cast<int>(slot), upper[i]};
  }
}

// The nearest kMaxNeighbours within reach, nearest first. Those within reach
// are gathered first without a branch on the distance (about one candidate
// in four is within reach, which no predictor guesses), then put in order; of
// two as near, the one met first comes first.
void Horde::findNeighbours(int slot, float reach2) {
  std::array<Candidate, kMostCandidates + 1> within;
  int count = 0;
  const Vec3& p = positions_[static_cast<std::size_t>(slot)];
  grid_.forEachNear(slot, [&](int other, const Vec3& there) {
    const float d2 = flatLength2(there - p);
    within[static_cast<std::size_t>(count)] = {d2, other};
    count += static_cast<int>((d2 <= reach2) & (other != slot));
    if (count == kMostCandidates) count = keepNearest(within.data(), count);
  });
  count = keepNearest(within.data(), count);
  int* found = &neighbours_[static_cast<std::size_t>(slot) * kMaxNeighbours];
  int* upper = &uppers_[static_cast<std::size_t>(slot) * kMaxNeighbours];
  int uppers = 0;
  for (int i = 0; i < count; ++i) {
    found[i] = within[static_cast<std::size_t>(i)].slot;
    upper[uppers] = found[i];
    uppers += static_cast<int>(found[i] > slot);
  }
  neighbourCount_[static_cast<std::size_t>(slot)] = count;
  upperCount_[static_cast<std::size_t>(slot)] = uppers;
}

template <class Fn> void Horde::forEachNeighbour(int slot, Fn visit) const {
  const std::size_t base = static_cast<std::size_t>(slot) * kMaxNeighbours;
  for (int i = 0; i < neighbourCount_[static_cast<std::size_t>(slot)]; ++i) visit(neighbours_[base + static_cast<std::size_t>(i)]);
}

// In one pass over the neighbours, those it comes too near (walking would
// take it away from them) and those that touch it, gathered without a branch
// per neighbour (whether one is near is anybody's guess), then each list
// worked through in the neighbours' order. Every member is bound for the
// horde's target, so every one is a fellow.
Horde::Surroundings Horde::surroundings(int slot) const {
  const Disc& self = standing_[static_cast<std::size_t>(slot)];
  std::array<Nearby, kMaxNeighbours> tooNear, touching;
  std::size_t tooNearCount = 0, touchingCount = 0;
  forEachNeighbour(slot, [&](int other) {
    const Disc& them = standing_[static_cast<std::size_t>(other)];
    const float dx = self.x - them.x, dz = self.z - them.z;
    const float d2 = dx * dx + dz * dz;
    const float radii = self.radius + them.radius;
    const float apart = kSeparationReach * radii, reach = radii + kTouchingGap;
    tooNear[tooNearCount] = {dx, dz, d2, apart, other};
    touching[touchingCount] = {dx, dz, d2, reach, other};
    tooNearCount += static_cast<std::size_t>(d2 < apart * apart);
    touchingCount += static_cast<std::size_t>(d2 <= reach * reach);
  });
  Surroundings around;
  for (std::size_t i = 0; i < tooNearCount; ++i) {
    const Nearby& n = tooNear[i];
    const float distance = std::sqrt(n.d2);
    const Vec3 unit = distance > kTogether ? Vec3(n.dx, 0, n.dz) * (1 / distance) : ownDirection(slot);
    around.away += unit * (1 - distance / n.reach);
  }
  around.touching = touchingFellows(slot, touching.data(), touchingCount);
  return around;
}

// Whether another member touches this one, and whether a resting one that
// touches it stands in its way (within 30 degrees of where it heads).
Horde::Touching Horde::touchingFellows(int slot, const Nearby* fellows, std::size_t count) const {
  constexpr float kAheadCosine = 0.87f;
  const std::optional<Vec3>& destination = traits_[static_cast<std::size_t>(slot)].destination;
  Vec3 way(0);
  bool wayKnown = false;
  Touching touching;
  touching.any = count > 0;
  for (std::size_t i = 0; i < count && !touching.restingAhead; ++i) {
    const Disc& them = standing_[static_cast<std::size_t>(fellows[i].other)];
    touching.held = touching.held || them.resting || them.stopped;
    if (!them.resting || !destination) continue;
    if (!wayKnown) {
      const Member& m = members_[static_cast<std::size_t>(slot)];
      way = field_.aim(m.poly, m.current, *destination) - m.current;
      wayKnown = true;
    }
    const Vec3 toThem(-fellows[i].dx, 0, -fellows[i].dz);
    touching.restingAhead = way.x * toThem.x + way.z * toThem.z >= kAheadCosine * flatLength(way) * flatLength(toThem);
  }
  return touching;
}

bool Horde::arrived(int slot, bool amongFellows) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  const AgentTraits& agent = traits_[static_cast<std::size_t>(slot)];
  const float reach = m.rest.arrivalReach(agent, flatLength(m.velocity), amongFellows);
  m.rest.arrived = field_.wayLeft(m.poly, m.current, *agent.destination) <= reach;
  return m.rest.arrived;
}

// As in the crowd (Rest); pushing slowly against fellows that stand
// (resting, or stopped for a strike) counts as held up too, however fast it
// means to go.
void Horde::updateResting(int slot, float dt, const Touching& fellows) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  const AgentTraits& agent = traits_[static_cast<std::size_t>(slot)];
  if (!m.rest.mayRest(agent)) return;
  const float slow = kStuckSpeedFraction * agent.speed;
  const bool heldUp = (fellows.any && flatLength(m.velocity) < slow) || (fellows.held && m.progress < slow);
  m.rest.update(agent, dt, heldUp, arrived(slot, fellows.any), fellows.restingAhead);
}

// Along the field at the agent's speed, steering `away` from walking
// neighbours it comes too near; nothing while held (no destination,
// stopped, resting) or where no way leads.
Vec3 Horde::desiredVelocity(int slot, const Vec3& away) const {
  const Member& m = members_[static_cast<std::size_t>(slot)];
  const AgentTraits& agent = traits_[static_cast<std::size_t>(slot)];
  if (!agent.destination || agent.stopped || m.rest.resting || !field_.reaches(m.poly)) return Vec3(0);
  Vec3 way = field_.aim(m.poly, m.current, *agent.destination) - m.current;
  way.y = 0;
  const float length = flatLength(way);
  if (length < 1e-4f) return Vec3(0);
  const float speed = std::max(0.0f, agent.speed);
  return clampLength(way * (speed / length) + away * (speed * kSeparationWeight), speed);
}

// The velocity turns toward the wanted one at most `acceleration` per second.
void Horde::steer(int slot, float dt, const Vec3& away) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  const float acceleration = std::max(0.0f, traits_[static_cast<std::size_t>(slot)].acceleration);
  const Vec3 change = clampLength(desiredVelocity(slot, away) - m.velocity, acceleration * dt);
  m.velocity += change;
  m.velocity.y = 0;
  moved_[static_cast<std::size_t>(slot)] = m.current + m.velocity * dt;
}

// Overlapping agents are moved apart, each by half the overlap, over a few
// passes: separation alone lets a pressing crowd overlap. Each pair once,
// from the lower slot's side.
void Horde::pushApart() {
  const std::size_t slots = members_.size();
  going_.resize(slots);
  shift_.resize(slots);
  for (std::size_t slot = 0; slot < slots; ++slot) going_[slot] = {moved_[slot].x, moved_[slot].z, standing_[slot].radius};
  overlaps_.resize(pairs_.size());
  for (int pass = 0; pass < kPushIterations; ++pass) {
    const std::size_t count = listOverlaps();
    if (count == 0) break;
    std::fill(shift_.begin(), shift_.end(), Shift{});
    for (std::size_t i = 0; i < count; ++i) {
      const Overlap& overlap = overlaps_[i];
      const auto s = static_cast<std::size_t>(overlap.lower), o = static_cast<std::size_t>(overlap.upper);
      const float distance = std::sqrt(overlap.dx * overlap.dx + overlap.dz * overlap.dz);
      const Vec3 unit = distance > kTogether ? Vec3(overlap.dx, 0, overlap.dz) * (1 / distance) : ownDirection(overlap.lower);
      const float half = 0.5f * (overlap.reach - distance);
      shift_[s].x += unit.x * half;
      shift_[s].z += unit.z * half;
      shift_[o].x -= unit.x * half;
      shift_[o].z -= unit.z * half;
    }
    for (std::size_t slot = 0; slot < slots; ++slot) {
      going_[slot].x += shift_[slot].x;
      going_[slot].z += shift_[slot].z;
    }
  }
  for (std::size_t slot = 0; slot < slots; ++slot) {
    moved_[slot].x = going_[slot].x;
    moved_[slot].z = going_[slot].z;
  }
}

// The pairs that overlap where pushApart has them now, in the pairs'
// order, without a branch per pair: about half of them do, which no
// predictor guesses.
std::size_t Horde::listOverlaps() {
  std::size_t count = 0;
  for (const Pair& pair : pairs_) {
    const Disc &a = going_[static_cast<std::size_t>(pair.lower)], &b = going_[static_cast<std::size_t>(pair.upper)];
    const float dx = a.x - b.x, dz = a.z - b.z;
    const float reach = a.radius + b.radius - kOverlapSlack;
    overlaps_[count] = {pair.lower, pair.upper, dx, dz, reach};
    count += static_cast<std::size_t>(dx * dx + dz * dz < reach * reach);
  }
  return count;
}

// To where it moved, if that is still inside its polygon; else as far as the
// mesh lets it along the surface, into whichever polygon that ends in.
void Horde::keepOnMesh(int slot) {
  Member& m = members_[static_cast<std::size_t>(slot)];
  const Vec3& wanted = moved_[static_cast<std::size_t>(slot)];
  float height = 0;
  if (polys_.contains(m.poly, wanted, height)) {
    m.current = Vec3(wanted.x, height, wanted.z);
    return;
  }
  float reached[3];
  dtPolyRef visited[kMaxVisited];
  int count = 0;
  dtNavMeshQuery& query = mesh_.query();
  if (dtStatusFailed(query.moveAlongSurface(polys_.refOf(m.poly), &m.current.x, &wanted.x, &mesh_.filter(), reached,
                                            visited, &count, kMaxVisited)) || count == 0)
    return;
  const dtPolyRef last = visited[count - 1];
  query.getPolyHeight(last, reached, &reached[1]);
  m.poly = polys_.indexOf(last);
  m.current = toVec(reached);
}

void Horde::step(float dt) {
  if (agents_ == 0) return;
  gather(dt);
  for (std::size_t slot = 0; slot < members_.size(); ++slot) {
    if (!present_[slot]) continue;
    const Surroundings around = surroundings(static_cast<int>(slot));
    updateResting(static_cast<int>(slot), dt, around.touching);
    standing_[slot].resting = members_[slot].rest.resting;  // those after it see it rest at once
    steer(static_cast<int>(slot), dt, around.away);
  }
  pushApart();
  for (std::size_t slot = 0; slot < members_.size(); ++slot)
    if (present_[slot]) {
      keepOnMesh(static_cast<int>(slot));
      if (dt > 0) members_[slot].progress = flatLength(members_[slot].current - members_[slot].previous) / dt;
    }
}

}  // namespace engine::nav_detail
