#pragma once
// The base of every component. The engine calls the hooks below, at these
// moments and in this order:
//
//   Awake       once, when the object is active for the first time (also for
//               a component that starts disabled).
//   OnEnable    each time the component becomes enabled on an active object,
//               right after Awake the first time.
//   Start       once, before the component's first FixedUpdate or Update,
//               at the start of the next frame phase (so every Awake of a
//               loaded scene has run before any Start).
//   FixedUpdate per physics step (Clock::fixedDeltaTime of game time).
//   Update      per frame.         Use Clock::deltaTime(), never a raw frame
//   LateUpdate  per frame, after every Update and the routines.  count: pause
//   OnGUI       per GUI pass.                                    stops it.
//   OnDisable   when it is disabled or its object is deactivated or destroyed.
//   OnDestroy   when it is destroyed (only if Awake ran).
//
// A component of an inactive object, or a disabled one, gets no frame calls.
// Destroy takes effect at the end of the frame; until then the component
// still works. Never keep a raw pointer to another component across frames:
// hold a Ref<T>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/type_info.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

enum class SendOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object, public RoutineHost {
 public:
  Component() = default;
  ~Component() override;

  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }
  static void reflect(Reflector<Component>&) {}

  GameObject& gameObject() const { return *owner(); }
  // The world its object lives in.
  World& world() const;
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // --- timed routines -------------------------------------------------------
  // Refused (with a warning) on an inactive object, as the routine would never run.
  RoutineHandle startRoutine(Routine routine) { return startRoutine({}, std::move(routine)); }
  RoutineHandle startRoutine(std::string name, Routine routine);
  void stopRoutine(std::string_view name);   // every routine started under `name`
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();
  bool hasRunningRoutines() const;

  // --- calls by name ---------------------------------------------------------
  // Runs the named operation of this component after `delay` seconds of
  // game time; with `repeatRate` > 0, then again every `repeatRate` seconds.
  void invoke(std::string_view op, float delay);
  void invokeRepeating(std::string_view op, float delay, float repeatRate);
  void cancelInvoke(std::string_view op);
  void cancelInvoke();  // every scheduled call of this component
  bool isInvoking(std::string_view op) const;

  // Calls the named operation on every component of this object.
  void sendMessage(std::string_view op, const Value& arg = {},
                   SendOptions options = SendOptions::RequireReceiver) const;

  // --- hooks -------------------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics, after each fixed step, on every component of the objects
  // involved: a trigger volume and what entered it, or two colliding bodies.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

 private:
  friend class GameObject;
  friend class World;

  void adoptRoutine(std::shared_ptr<RoutineState> routine) override;
  const Clock& routineClock() const override;
  // The object, asserted: a component made by hand and never added to an
  // object has none, and must not be used as if it had.
  GameObject* owner() const {
    ENGINE_ASSERT(gameObject_, "a component used before it was added to an object");
    return gameObject_;
  }
  void resumeRoutines(RoutinePass pass, std::uint64_t passId);
  void dropFinishedRoutines();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;      // OnEnable ran without a matching OnDisable
  bool inRoutineOwners_ = false;
  std::uint8_t frameHooks_ = kEveryFrameHook;  // the per-frame hooks it overrides (TypeInfo::frameHooks)
  int frameSlots_[4] = {-1, -1, -1, -1};       // index in each of the world's frame lists, -1 when absent
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

// The world's current clock, for component code: Time::deltaTime() etc.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
double time();
double realtimeSinceStartup();
float timeScale();
void setTimeScale(float scale);
std::int64_t frameCount();
}  // namespace Time

}  // namespace engine
