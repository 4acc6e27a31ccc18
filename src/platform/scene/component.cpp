/*
 * Switches a component on and off, keeps its routines, and forwards timed calls, messages and
 * clock reads to its world or object. setEnabled shares awoken_, started_ and enabledCalled_ with
 * the object's activation code; together they pair each OnEnable with one OnDisable. Routines are
 * stored by adoptRoutine and advanced by resumeRoutines. Stopping one finishes it but leaves its
 * entry, which dropFinishedRoutines erases later.
 */
#include "platform/scene/component.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace engine {

const TypeInfo& Component::staticType() {
  static const TypeInfo info = TypeInfo::build<Component>("Component");
  return info;
}

Component::~Component() {
  // Routines die with their component; none of them is running now, as
  // destruction happens between frame phases.
  for (auto& r : routines_) r->finish();
}

World& Component::world() const { return owner()->world(); }
Transform& Component::transform() const { return owner()->transform(); }
const std::string& Component::name() const { return owner()->name(); }

// Reads gameObject_ directly instead of through owner(), so a component not yet added to an object
// answers false and does not assert.
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object, or before Awake, only the flag changes; GameObject::activateComponents
  // reads it later and calls OnEnable then.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  World& world = this->world();
  if (on) {
    enabledCalled_ = true;
    OnEnable();
    // After Start has run, the component rejoins the frame lists directly; otherwise it must pass
    // through the start queue first.
    if (started_) world.addToFrameList(*this);
    else world.queueStart(*this);
  } else if (enabledCalled_) {
    // Cleared before the hook, so an OnDisable that deactivates its own object is not called a
    // second time.
    enabledCalled_ = false;
    world.removeFromFrameList(*this);
    OnDisable();
  }
}

RoutineHandle Component::startRoutine(std::string name, Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    log::warning("routine \"", name, "\" not started: object \"", gameObject_ ? gameObject_->name() : "?",
                 "\" is inactive");
    return {};
  }
  return RoutineHandle(routines::start(*this, std::move(name), std::move(routine)));
}

void Component::adoptRoutine(std::shared_ptr<RoutineState> routine) {
  routines_.push_back(std::move(routine));
  world().addRoutineOwner(*this);
}

const Clock& Component::routineClock() const { return world().clock(); }

void Component::stopRoutine(std::string_view routineName) {
  // Nothing is erased here, so the index in resumeRoutines stays valid when a routine stops itself
  // or a sibling.
  for (auto& r : routines_)
    if (r->name == routineName) r->finish();
}

void Component::stopRoutine(const RoutineHandle& handle) {
  // The lock yields nothing once the state is gone, and the owner test ignores a handle from
  // another component.
  if (auto s = handle.state().lock(); s && s->owner == this) s->finish();
}

void Component::stopAllRoutines() {
  for (auto& r : routines_) r->finish();
}

bool Component::hasRunningRoutines() const {
  return std::any_of(routines_.begin(), routines_.end(), [](auto& r) { return !r->done; });
}

void Component::resumeRoutines(RoutinePass pass, std::uint64_t passId) {
  // By index: a resumed routine may start others, which are appended.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    // A copy, not a reference: starting another routine may reallocate routines_ during the
    // resume.
    std::shared_ptr<RoutineState> s = routines_[i];
    if (!routines::isReady(*s, pass, passId)) continue;
    routines::resume(*s);
    s->suspendedPass = passId;
    if (!gameObject_->activeInHierarchy()) break;  // deactivated itself: the rest are stopped
  }
}

void Component::dropFinishedRoutines() {
  // A routine that is done but still running, such as one that stopped itself, stays until a later
  // sweep.
  std::erase_if(routines_, [](auto& r) { return r->done && !r->running; });
}

void Component::invoke(std::string_view op, float delay) { world().scheduleCall(*this, op, delay, 0); }

void Component::invokeRepeating(std::string_view op, float delay, float repeatRate) {
  if (repeatRate <= 0) {
    log::warning("invokeRepeating of \"", op, "\" needs a repeat rate above 0; called once instead");
    // A rate of 0 means a single call, the same value invoke passes.
    repeatRate = 0;
  }
  world().scheduleCall(*this, op, delay, repeatRate);
}

void Component::cancelInvoke(std::string_view op) { world().cancelCalls(*this, op); }
void Component::cancelInvoke() { world().cancelCalls(*this, {}); }
bool Component::isInvoking(std::string_view op) const { return world().hasCall(*this, op); }

void Component::sendMessage(std::string_view op, const Value& arg, SendOptions options) const {
  gameObject_->sendMessage(op, arg, options);
}

namespace Time {
namespace {
// Looked up on each call, so component code follows whichever world is current; there must be one.
Clock& clock() { return World::current()->clock(); }
}  // namespace
float deltaTime() { return clock().deltaTime(); }
float unscaledDeltaTime() { return clock().unscaledDeltaTime(); }
float fixedDeltaTime() { return clock().fixedDeltaTime(); }
double time() { return clock().time(); }
double realtimeSinceStartup() { return clock().realtimeSinceStartup(); }
float timeScale() { return clock().timeScale(); }
void setTimeScale(float scale) { clock().setTimeScale(scale); }
std::int64_t frameCount() { return clock().frameCount(); }
}  // namespace Time

}  // namespace engine
