/*
 * Keeps one navigation mesh for the world and moves the agents that stand on it. The mesh comes
 * from a file whose geometry hash matches the scene, or else from a bake, and useMesh then builds
 * a crowd, a horde and a fan-out over it. An agent is either on the waiting list or in one of the
 * two movers. A frame hook cuts game time into fixed steps; a step first sorts the agents between
 * crowd and horde by shared destination, then spreads and moves them. Changes to agents bump
 * rosterChanges, which tells the next step to sort again.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_file.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_horde.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

using nav_detail::Crowd;
using nav_detail::FanOut;
using nav_detail::Horde;
using nav_detail::Mesh;
using nav_detail::MeshPoint;

namespace {

constexpr int kMaxStepsPerFrame = 4;  // after a stall the crowd catches up this far, then drops the rest
constexpr float kMinCrowdStep = 1.0f / 240.0f;
// With the longest step a frame can catch up 4 * 0.1 = 0.4 s; with the shortest only 4 / 240,
// about 0.017 s.
constexpr float kMaxCrowdStep = 1.0f / 10.0f;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// On failure mesh is null and error has the text of the stage that failed; ms is filled in either
// way.
struct Baked {
  std::unique_ptr<Mesh> mesh;
  std::string error;
  double ms = 0;
};

// Works in two stages, geometry to tile and tile to mesh, and the time covers both.
Baked bakeMesh(const nav::SceneGeometry& geometry) {
  const auto start = std::chrono::steady_clock::now();
  nav::BakeResult result = nav::bake(geometry.boxes, geometry.settings);
  Baked out;
  // An empty tile is the sign that the bake failed; only then is result.error taken over.
  if (result.tile.empty()) out.error = result.error;
  else out.mesh = Mesh::fromTile(std::move(result.tile), out.error);
  out.ms = millisecondsSince(start);
  return out;
}

// The mesh kept in `file` if it was baked from geometry of `hash` and is
// whole; else nothing, and `why` says what is wrong with the file.
std::unique_ptr<Mesh> meshFromFile(const std::filesystem::path& file, std::uint64_t hash, std::string& why) {
  nav::MeshFileRead read = nav::readMeshFile(file);
  // The hash is compared before the tile is moved out, so no mesh is built from a stale file.
  // `error` from the last condition is still in scope in the final else, which puts it into `why`.
  if (!read.found) why = "is missing";
  else if (!read.error.empty()) why = read.error;
  else if (read.file.geometryHash != hash) why = "is stale (baked from other colliders or settings)";
  else if (std::string error; auto mesh = Mesh::fromTile(std::move(read.file.tile), error)) return mesh;
  else why = "cannot be used: " + error;
  return nullptr;
}

}  // namespace

struct NavWorld::Impl {
  explicit Impl(World& w) : world(w) {}

  World& world;
  World::HookId frameHook = 0;
  World::HookId sceneHook = 0;
  // The crowd, the horde and the fan-out read the mesh: declared after it,
  // so destroyed first.
  std::unique_ptr<Mesh> mesh;
  // These three exist exactly while the mesh does: useMesh makes them together and dropMesh resets
  // them together. That is why code that has tested one uses the others without a test.
  std::unique_ptr<Crowd> crowd;
  std::unique_ptr<Horde> horde;
  std::unique_ptr<FanOut> fanOut;
  std::optional<Vec3> hordeTarget;  // the destination the horde's agents share
  MeshSource source = MeshSource::None;
  // Only its address is compared, to tell whether an event or a save concerns the scene of this
  // mesh.
  const Scene* meshScene = nullptr;
  // The hash of the colliders and settings behind the mesh; saveMeshFile compares it to see
  // whether the scene has changed since.
  std::uint64_t meshHash = 0;
  std::vector<Ref<NavMeshAgent>> waiting;  // enabled, not in the crowd: no mesh, or off it
  float crowdStep = kDefaultCrowdStep;
  // frame() leaves less than one step here; the rest decides how far between two steps agents are
  // drawn.
  double sinceStep = 0;  // game time not yet stepped
  Stats stats;
  // Counts every change to who is where and bound for what; the services
  // stay as assigned while it stands where it stood at the last assignment.
  std::uint64_t rosterChanges = 1;
  // Starts different from rosterChanges, so the first step does assign.
  std::uint64_t assignedAt = 0;

  void useMesh(std::unique_ptr<Mesh> next, MeshSource from, const Scene& scene, std::uint64_t hash);
  void dropMesh();
  // The search keeps an agent from being listed twice, which would make useMesh join it twice.
  void wait(NavMeshAgent& agent) {
    if (std::find(waiting.begin(), waiting.end(), &agent) == waiting.end()) waiting.emplace_back(agent);
  }
  // Goes by inHorde_ alone and dereferences the mover untested. The public methods therefore check
  // crowdIndex_ >= 0 first, which means that the agent is in one of the two.
  nav_detail::AgentMover& moverOf(const NavMeshAgent& agent) const {
    return agent.inHorde_ ? static_cast<nav_detail::AgentMover&>(*horde) : *crowd;
  }
  bool joinAgent(NavMeshAgent& agent);
  void moveTo(NavMeshAgent& agent, bool toHorde);
  std::optional<Vec3> sharedDestination() const;
  void assignServices();
  void stepOnce();
  void frame();
};

// At its object's position snapped to the mesh, fanned out from others
// joining on the same spot; in the crowd until a step finds it bound for the
// horde's target.
bool NavWorld::Impl::joinAgent(NavMeshAgent& agent) {
  // Counted before the outcome is known: a needless bump costs one more sorting, a missed one
  // would leave the assignment out of date.
  ++rosterChanges;
  auto at = mesh->nearest(agent.transform().position(),
                          Vec3(nav_detail::kSnapSideways, nav_detail::kSnapVertical, nav_detail::kSnapSideways));
  if (!at) return false;
  const Vec3 start = fanOut->place(agent, *at);
  return crowd->join(agent, MeshPoint{at->poly, start}, Vec3(0));
}

// From the crowd to the horde or back, where it stands, as fast as it went.
void NavWorld::Impl::moveTo(NavMeshAgent& agent, bool toHorde) {
  ++rosterChanges;
  nav_detail::AgentMover& from = moverOf(agent);
  nav_detail::AgentMover& to = toHorde ? static_cast<nav_detail::AgentMover&>(*horde) : *crowd;
  // Place and velocity are read while `from` still holds the agent. Without a place nothing has
  // been changed yet, and the agent stays where it is.
  const std::optional<MeshPoint> at = from.placeOf(agent);
  if (!at) return;
  const Vec3 velocity = from.velocity(agent);
  from.leave(agent);
  // If the horde refuses the agent, the crowd takes it back at the same place and speed. An agent
  // that the crowd refuses too ends up on the waiting list.
  const bool joined = to.join(agent, *at, velocity) || (toHorde && crowd->join(agent, *at, velocity));
  if (!joined) wait(agent);
  else if (!agent.inHorde_) agent.destinationChanged_ = agent.destination_.has_value();  // the crowd plans it
}

// The destination most agents share (within kSameDestinationRadius), if
// enough share it: kHordeFrom to make a horde, kHordeUntil to keep one.
// Counted in slot order, the crowd first, so the choice is the same on
// every run.
std::optional<Vec3> NavWorld::Impl::sharedDestination() const {
  struct Group {
    Vec3 point;
    int count;
  };
  constexpr std::size_t kMaxGroups = 8;
  std::vector<Group> groups;
  const auto count = [&](NavMeshAgent& agent) {
    if (!agent.destination_) return;
    // A group keeps the point of its first agent; it is not averaged. With a radius of 1 and
    // destinations at 0, 0.8 and 1.6 on a line, the second joins the first, but the third is 1.6
    // from the group's point and opens its own group.
    for (Group& g : groups)
      if (glm::distance(g.point, *agent.destination_) <= nav_detail::tuning::kSameDestinationRadius) {
        ++g.count;
        return;
      }
    // Further destinations open no group once there are eight, so an agent costs at most eight
    // distance checks; those that fit no group are not counted.
    if (groups.size() < kMaxGroups) groups.push_back({*agent.destination_, 1});
  };
  crowd->forEachAgent(count);
  horde->forEachAgent(count);
  // Only a larger count replaces the best, so of two groups with equal counts the one opened first
  // wins.
  const Group* best = nullptr;
  for (const Group& g : groups)
    if (!best || g.count > best->count) best = &g;
  if (!best) return std::nullopt;
  // The bar for keeping applies only while the horde has agents and the best point is still near
  // the current target. An emptied horde or a new destination has to reach kHordeFrom.
  const bool kept = hordeTarget && !horde->empty() &&
                    glm::distance(*hordeTarget, best->point) <= nav_detail::tuning::kSameDestinationRadius;
  if (best->count < (kept ? nav_detail::tuning::kHordeUntil : nav_detail::tuning::kHordeFrom)) return std::nullopt;
  return best->point;
}

// Agents bound for the shared destination go to the horde, the others to
// the crowd; the horde's field follows the destination.
void NavWorld::Impl::assignServices() {
  // This skips setTarget as well: with no change to the roster the horde's target stands.
  if (assignedAt == rosterChanges) return;
  hordeTarget = sharedDestination();
  // With no shared destination this is false for every agent, so the whole horde goes back to the
  // crowd.
  const auto bound = [&](const NavMeshAgent& agent) {
    return hordeTarget && agent.destination_ &&
           glm::distance(*agent.destination_, *hordeTarget) <= nav_detail::tuning::kSameDestinationRadius;
  };
  // Collected first and moved afterwards, because moveTo changes the very sets that forEachAgent
  // walks.
  std::vector<NavMeshAgent*> joining, leaving;
  crowd->forEachAgent([&](NavMeshAgent& a) { if (bound(a)) joining.push_back(&a); });
  horde->forEachAgent([&](NavMeshAgent& a) { if (!bound(a)) leaving.push_back(&a); });
  // Once nobody moves, the assignment holds until the roster changes; a
  // move may change it (a destination the other mesh cannot take), so the
  // next step looks again.
  if (joining.empty() && leaving.empty()) assignedAt = rosterChanges;
  for (NavMeshAgent* a : leaving) moveTo(*a, false);
  for (NavMeshAgent* a : joining) moveTo(*a, true);
  if (hordeTarget)
    if (auto target = mesh->snap(*hordeTarget)) horde->setTarget(*target);
}

void NavWorld::Impl::stepOnce() {
  // Sorting comes first, so that the two movers below step the agents they are meant to have.
  assignServices();
  fanOut->spread(crowdStep, [this](NavMeshAgent& agent, const Vec3& point) {
    // A warp changes where an agent is, so the next step has to sort again.
    ++rosterChanges;
    moverOf(agent).warp(agent, point);
  });
  crowd->step(crowdStep);
  horde->step(crowdStep);
}

void NavWorld::Impl::useMesh(std::unique_ptr<Mesh> next, MeshSource from, const Scene& scene, std::uint64_t hash) {
  // Dropping the old mesh first puts its agents on the waiting list, from which the loop below
  // joins them to the new mesh along with those that had none.
  dropMesh();
  ++rosterChanges;
  mesh = std::move(next);
  crowd = std::make_unique<Crowd>(*mesh, stats);
  horde = std::make_unique<Horde>(*mesh, stats);
  fanOut = std::make_unique<FanOut>(*mesh);
  hordeTarget.reset();
  source = from;
  meshScene = &scene;
  meshHash = hash;
  // Time left over from the old mesh is not stepped on the new one.
  sinceStep = 0;
  // The list is taken out before the loop because wait() appends to `waiting`, which would
  // invalidate the iteration. The clear() gives the moved-from vector a known state.
  auto agents = std::move(waiting);
  waiting.clear();
  // Destroyed and disabled agents drop out here; those that find no place on the new mesh go back
  // to waiting.
  for (auto& ref : agents)
    if (NavMeshAgent* agent = ref.get(); agent && agent->isActiveAndEnabled() && !joinAgent(*agent)) wait(*agent);
}

void NavWorld::Impl::dropMesh() {
  ++rosterChanges;
  // Agents are taken out before their movers are destroyed and wait for the next mesh.
  if (crowd)
    for (auto& ref : crowd->evacuate()) waiting.push_back(ref);
  if (horde)
    for (auto& ref : horde->evacuate()) waiting.push_back(ref);
  // The readers of the mesh go before the mesh itself, the same order as on destruction.
  fanOut.reset();
  horde.reset();
  crowd.reset();
  mesh.reset();
  source = MeshSource::None;
  meshScene = nullptr;
  meshHash = 0;
}

void NavWorld::Impl::frame() {
  // Returns before any time is added, so the first agent to join does not meet a backlog of steps.
  if (!crowd || (crowd->empty() && horde->empty())) return;
  const float dt = world.clock().deltaTime();
  if (dt <= 0) return;  // paused: everyone holds still
  sinceStep += dt;
  int steps = 0;
  // The small tolerance lets a step run when rounding leaves the sum a hair short of it. With a
  // step of 0.05 and 0.12 s gathered, two steps run and 0.02 stays.
  while (sinceStep + 1e-6 >= crowdStep && steps < kMaxStepsPerFrame) {
    stepOnce();
    sinceStep -= crowdStep;
    ++steps;
  }
  // Reached after a stall: with a step of 0.05 and 0.5 s gathered, four steps leave 0.3, which is
  // dropped.
  if (sinceStep >= crowdStep) sinceStep = 0;
  // The share of the next step already gone, 0.02 / 0.05 = 0.4 in the example above. The clamp is
  // needed because the tolerance can leave sinceStep slightly below zero.
  const auto alpha = static_cast<float>(std::clamp(sinceStep / crowdStep, 0.0, 1.0));
  crowd->draw(alpha, dt);
  horde->draw(alpha, dt);
}

// --- the service ------------------------------------------------------------------

NavWorld::NavWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  impl_->frameHook = world.addHook(FrameHook::CrowdStep, [this] { impl_->frame(); });
  // A loaded scene with static geometry takes over the mesh; one without leaves the current mesh
  // alone.
  impl_->sceneHook = world.addSceneHook([this](Scene& scene, SceneEvent event) {
    if (event == SceneEvent::Loaded) loadOrBake(scene);
    else if (impl_->meshScene == &scene) impl_->dropMesh();
  });
  // Scenes loaded before the service was first asked for: the newest with
  // static geometry gives the mesh.
  auto scenes = world.scenes();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
    if (loadOrBake(**it)) break;
}

NavWorld::~NavWorld() {
  // Both hooks capture `this` and use impl_, so they must be gone before impl_ is destroyed.
  impl_->world.removeHook(impl_->frameHook);
  impl_->world.removeHook(impl_->sceneHook);
}

bool NavWorld::hasMesh() const { return impl_->mesh != nullptr; }

NavWorld::MeshSource NavWorld::meshSource() const { return impl_->source; }

std::filesystem::path NavWorld::meshFile(std::string_view sceneName) const {
  return impl_->world.assetsDir() / "navmesh" / (std::string(sceneName) + ".nav");
}

// Tries the file first and bakes only if that fails. When it returns false, the mesh in use is
// untouched, since useMesh is reached only with a whole mesh in hand.
bool NavWorld::loadOrBake(Scene& scene) {
  const nav::SceneGeometry geometry = nav::geometryOf(scene);
  if (geometry.boxes.empty()) return false;
  const std::uint64_t hash = nav::geometryHash(geometry.boxes, geometry.settings);
  const std::filesystem::path file = meshFile(scene.name());

  const auto start = std::chrono::steady_clock::now();
  std::string why;
  if (auto mesh = meshFromFile(file, hash, why)) {
    impl_->stats.lastLoadMs = millisecondsSince(start);
    impl_->useMesh(std::move(mesh), MeshSource::File, scene, hash);
    return true;
  }

  // `why` now holds what was wrong with the file, and both messages below give it. The baked mesh
  // is not written out here; saveMeshFile does that.
  Baked baked = bakeMesh(geometry);
  if (!baked.mesh) {
    log::error("navigation mesh of scene \"", scene.name(), "\" ", why, ", and baking it failed: ", baked.error);
    return false;
  }
  log::warning("navigation mesh of scene \"", scene.name(), "\" (", file.string(), ") ", why, "; baked it at load in ",
               static_cast<int>(baked.ms), " ms. Bake it ahead: grimfield_navbake ", scene.name());
  impl_->stats.lastBakeMs = baked.ms;
  impl_->useMesh(std::move(baked.mesh), MeshSource::Baked, scene, hash);
  return true;
}

// Reads the file and builds a mesh from it just to test it, then throws that away; the mesh in use
// is not touched.
std::optional<std::string> NavWorld::meshFileProblem(const Scene& scene) const {
  const nav::SceneGeometry geometry = nav::geometryOf(scene);
  if (geometry.boxes.empty()) return "scene \"" + scene.name() + "\" has no static colliders";
  std::string why;
  if (meshFromFile(meshFile(scene.name()), nav::geometryHash(geometry.boxes, geometry.settings), why)) return std::nullopt;
  return why;
}

// Bakes without looking at the file and does not write one. On failure the mesh in use stays.
bool NavWorld::bake(Scene& scene) {
  const nav::SceneGeometry geometry = nav::geometryOf(scene);
  if (geometry.boxes.empty()) {
    log::warning("scene \"", scene.name(), "\" has no static colliders: no navigation mesh");
    return false;
  }
  Baked baked = bakeMesh(geometry);
  if (!baked.mesh) {
    log::error("baking the navigation mesh of scene \"", scene.name(), "\" failed: ", baked.error);
    return false;
  }
  impl_->stats.lastBakeMs = baked.ms;
  impl_->useMesh(std::move(baked.mesh), MeshSource::Baked, scene, nav::geometryHash(geometry.boxes, geometry.settings));
  return true;
}

std::optional<std::string> NavWorld::saveMeshFile(Scene& scene) {
  const nav::SceneGeometry geometry = nav::geometryOf(scene);
  if (geometry.boxes.empty()) return "scene \"" + scene.name() + "\" has no static colliders";
  const std::uint64_t hash = nav::geometryHash(geometry.boxes, geometry.settings);
  // A mesh that is already in use for this scene and hash is written as it is. Otherwise bake()
  // makes a new one, which also replaces the mesh that agents walk on.
  const bool current = impl_->mesh && impl_->meshScene == &scene && impl_->meshHash == hash;
  if (!current && !bake(scene)) return "baking scene \"" + scene.name() + "\" failed (see the log)";
  const std::filesystem::path file = meshFile(scene.name());
  if (std::string error = nav::writeMeshFile(file, {hash, impl_->mesh->tile()}); !error.empty()) {
    log::error("navigation mesh of scene \"", scene.name(), "\" not written: ", error);
    return error;
  }
  return std::nullopt;
}

std::optional<Vec3> NavWorld::samplePosition(const Vec3& position, float range) const {
  // Written as a negation so that a NaN range is refused too.
  if (!impl_->mesh || !(range >= 0)) return std::nullopt;
  auto at = impl_->mesh->nearest(position, Vec3(range));
  // A point can be within range on each axis and still be too far: with range 2, an offset of
  // (1.5, 0, 1.5) is about 2.12 away and is refused.
  if (!at || glm::distance(at->point, position) > range) return std::nullopt;
  return at->point;
}

void NavWorld::setCrowdStep(float seconds) {
  // Finiteness is tested first because std::clamp would let a NaN through.
  impl_->crowdStep = std::clamp(std::isfinite(seconds) ? seconds : kDefaultCrowdStep, kMinCrowdStep, kMaxCrowdStep);
}

float NavWorld::crowdStep() const { return impl_->crowdStep; }

const NavWorld::Stats& NavWorld::stats() const { return impl_->stats; }

// --- agents ---------------------------------------------------------------------------

void NavWorld::join(NavMeshAgent& agent) {
  // Already in the crowd or the horde.
  if (agent.crowdIndex_ >= 0) return;
  if (!impl_->crowd) {
    // useMesh joins the waiting agents as soon as there is a mesh.
    impl_->wait(agent);
    log::warningOnce("nav-no-mesh", "navigation: no scene with static colliders is loaded, so there is no ",
                     "navigation mesh; NavMeshAgent \"", agent.gameObject().name(), "\" and the others stand still");
    return;
  }
  if (!impl_->joinAgent(agent)) {
    // It is tried again when a mesh is next put to use or when warp() moves it.
    impl_->wait(agent);
    log::warningOnce("nav-off-mesh:" + agent.gameObject().name(), "NavMeshAgent \"", agent.gameObject().name(),
                     "\" is not near the navigation mesh; it stands still");
  }
}

void NavWorld::leave(NavMeshAgent& agent) {
  ++impl_->rosterChanges;
  // Tells both movers and searches the waiting list, so it works wherever the agent is. The sweep
  // also removes references to destroyed agents.
  if (impl_->crowd) impl_->crowd->leave(agent);
  if (impl_->horde) impl_->horde->leave(agent);
  std::erase_if(impl_->waiting, [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; });
}

bool NavWorld::requestDestination(NavMeshAgent& agent, const Vec3& target) {
  // Compares with the target as asked for, not as snapped, so asking for the same place every
  // frame costs no replanning. requested_ keeps its old value here, so a slowly drifting target is
  // taken up once it has moved far enough in sum.
  if (agent.requested_ && glm::distance(*agent.requested_, target) <= NavMeshAgent::kSameDestination) return true;
  if (!impl_->mesh) {
    log::warningOnce("nav-no-mesh", "navigation: no navigation mesh; \"", agent.gameObject().name(),
                     "\" and others cannot be given destinations");
    return false;
  }
  const auto at = impl_->mesh->snap(target);
  // A target that cannot be snapped leaves the earlier destination in force.
  if (!at) return false;
  agent.requested_ = target;
  ++impl_->stats.destinationChanges;
  ++impl_->rosterChanges;
  if (agent.crowdIndex_ >= 0) {
    impl_->moverOf(agent).setDestination(agent, *at);
  } else {
    // An agent in neither mover just keeps the destination, flagged as changed, until it joins.
    agent.destination_ = at->point;
    agent.destinationChanged_ = true;
  }
  return true;
}

float NavWorld::remainingDistance(const NavMeshAgent& agent) const {
  if (!agent.destination_) return 0;
  // Without a mover there is no path to measure, so this is the straight line.
  if (agent.crowdIndex_ < 0) return glm::distance(agent.transform().position(), *agent.destination_);
  return impl_->moverOf(agent).remainingDistance(agent);
}

bool NavWorld::hasPath(const NavMeshAgent& agent) const {
  return agent.crowdIndex_ >= 0 && impl_->moverOf(agent).hasPath(agent);
}

Vec3 NavWorld::velocity(const NavMeshAgent& agent) const {
  return agent.crowdIndex_ >= 0 ? impl_->moverOf(agent).velocity(agent) : Vec3(0);
}

bool NavWorld::warp(NavMeshAgent& agent, const Vec3& position) {
  if (!impl_->mesh) return false;
  const auto at = impl_->mesh->nearest(position, Vec3(nav_detail::kSnapSideways, nav_detail::kSnapVertical,
                                                      nav_detail::kSnapSideways));
  if (!at) return false;
  ++impl_->rosterChanges;
  if (agent.crowdIndex_ >= 0) return impl_->moverOf(agent).warp(agent, at->point);
  agent.transform().setPosition(at->point);
  if (agent.isActiveAndEnabled()) {
    // Leaving first takes it off the waiting list; otherwise it could be in the crowd and still be
    // listed as waiting.
    leave(agent);
    join(agent);
  }
  return true;
}

}  // namespace engine
