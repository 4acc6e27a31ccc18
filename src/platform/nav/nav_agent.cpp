/*
 * Lists the navigation components' fields for reflection and passes an agent's calls on to the
 * NavWorld of its world. Enabling, setting a destination and warping go through nav(), which looks
 * the service up and may create it. Leaving and the queries use only the pointer already found,
 * and without one they do nothing or answer zero or false.
 */
#include "platform/nav/nav.h"

#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"

namespace engine {

ENGINE_REFLECT(NavMeshSurface) {
  r.field("agentRadius", &NavMeshSurface::agentRadius);
  r.field("agentHeight", &NavMeshSurface::agentHeight);
  r.field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
  r.field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
  r.field("cellSize", &NavMeshSurface::cellSize);
  r.field("cellHeight", &NavMeshSurface::cellHeight);
}

ENGINE_REFLECT(NavMeshModifier) { r.field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild); }

ENGINE_REFLECT(NavMeshAgent) {
  r.field("speed", &NavMeshAgent::speed);
  r.field("acceleration", &NavMeshAgent::acceleration);
  r.field("angularSpeed", &NavMeshAgent::angularSpeed);
  r.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  r.field("radius", &NavMeshAgent::radius);
  r.field("height", &NavMeshAgent::height);
}

NavWorld* NavMeshAgent::nav() {
  // A failed lookup is not remembered, so an agent without a world tries again at the next call.
  // An object in no scene falls back to the current world.
  if (!nav_) {
    World* world = gameObject().scene() ? gameObject().scene()->world() : World::current();
    if (world) nav_ = &world->service<NavWorld>();
  }
  return nav_;
}

void NavMeshAgent::OnEnable() {
  if (NavWorld* n = nav()) n->join(*this);
}

void NavMeshAgent::OnDisable() {
  // Without a cached service the agent never joined one, so there is nothing to leave and no
  // reason to create one here.
  if (nav_) nav_->leave(*this);
}

void NavMeshAgent::OnDestroy() {
  if (nav_) nav_->leave(*this);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
  NavWorld* n = nav();
  return n && n->requestDestination(*this, target);
}

std::optional<Vec3> NavMeshAgent::destination() const { return destination_; }

// Sets a flag and nothing else: destination_ stays as it is, so resume() needs no new request.
void NavMeshAgent::stop() { stopped_ = true; }

void NavMeshAgent::resume() { stopped_ = false; }

float NavMeshAgent::remainingDistance() const { return nav_ ? nav_->remainingDistance(*this) : 0.0f; }

bool NavMeshAgent::hasPath() const { return nav_ && nav_->hasPath(*this); }

Vec3 NavMeshAgent::velocity() const { return nav_ ? nav_->velocity(*this) : Vec3(0); }

bool NavMeshAgent::warp(const Vec3& position) {
  NavWorld* n = nav();
  return n && n->warp(*this, position);
}

namespace NavMesh {

std::optional<Vec3> samplePosition(const Vec3& position, float range) {
  // There is no object here to take a world from, so the current one is the only choice.
  World* world = World::current();
  if (!world) return std::nullopt;
  return world->service<NavWorld>().samplePosition(position, range);
}

}  // namespace NavMesh

}  // namespace engine
