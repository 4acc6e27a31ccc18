#pragma once
// The running world: scenes, the clock, the frame's phases, deferred
// creation and destruction, routines and scheduled calls.
//
// The phases of one frame, in order (World::step):
//   0. FrameStart hooks (input, ad deliveries, UI dispatch, crowd step)
//   1. Start        for components enabled since the last frame
//   2. fixed steps  FixedUpdate of every component, then the FixedStep hooks
//                   (physics), once per elapsed fixed step of game time
//   3. Update
//   4. routines     resumed after Update (game/real time, next frame, conditions)
//   5. calls        scheduled calls that are due
//   6. LateUpdate
//   7. GUI pass     BeforeGui hooks, OnGUI, then the Render hooks
//   8. end of frame routines waiting for the end of the frame
//   9. destruction  delayed destructions that are due, then every destruction
//                   requested this frame (OnDisable, OnDestroy, freed)
//  10. scene swap   a requested scene load takes effect
//  11. FrameEnd hooks (audio, the preference store commits, game services)
// The hooks of each phase, and their order within it, are FrameHook's.
// The world sets itself as World::current() while it exists, and scopes the
// log's warnings given once and the random draws to itself (log::OnceScope,
// Random::Scope).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/time/clock.h"

namespace engine {

class Component;
class GameObject;
class Transform;
struct ScheduledCall;

enum class FramePhase { FrameStart, FixedStep, BeforeGui, Render, FrameEnd };

// Every engine hook of the frame, in the order they run: by phase, then by
// their place in this list (FrameHook values run in the order written here).
// The order never depends on which service was made first.
enum class FrameHook : std::uint8_t {
  // FrameStart, before the components' Start and Update
  InputFrame,    // the input layer takes this frame's touches, keys and sticks
  AdsDelivery,   // ad network replies reach the game; the ad overlay claims its taps
  HttpPoll,      // HTTP transfers advance; finished ones call back
  UiDispatch,    // the UI claims touches before the joysticks and the look
  CrowdStep,     // navigation agents move, so Update reads this frame's positions
  // FixedStep, after each fixed step's FixedUpdate
  PhysicsStep,
  // BeforeGui, after LateUpdate and before every OnGUI
  GuiPass,       // the GUI list starts this frame's Repaint, empty
  JoystickDraw,  // the joysticks, under the HUD
  UiDraw,        // the retained UI
  // Render, after every OnGUI
  AdsOverlay,    // the ad overlay, over all of the game's GUI
  // FrameEnd, after destruction and the scene swap
  AudioUpdate,
  StoreCommit,
  GameServicesUpdate,  // the game-services provider's replies, on real time
};
FramePhase phaseOf(FrameHook hook);

// Where a hook runs relative to the slot it names: probes (timers, tests)
// wrap an engine hook with Before and After.
enum class HookPlace : std::uint8_t { Before, At, After };

// What a scene hook is told (World::addSceneHook).
enum class SceneEvent {
  Loaded,     // its objects are built and placed; their Awake and OnEnable run right after
  Unloading,  // its objects are destroyed right after
};

// An engine service that lives as long as its world (physics, navigation,
// audio, ...): made on first use with World::service<S>(), constructed as
// S(World&), destroyed after every scene object is gone.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

enum class LoadMode { Single, Additive };

// Progress of a scene loaded over several frames.
class AsyncSceneLoad {
 public:
  float progress() const { return progress_; }  // 0..1; 1 once the scene is live
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class World;
  std::string name_;
  LoadMode mode_ = LoadMode::Single;
  int stage_ = 0;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
  std::shared_ptr<struct PendingScene> pending_;
};

struct WorldOptions {
  std::filesystem::path assetsDir;  // empty: the game's own assets folder
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  // current(), or null after one warning that `what` is ignored outside a world.
  static World* currentOrWarn(std::string_view what);

  Clock& clock() { return clock_; }
  // The world is going (its destructor runs): scenes unload for good, not
  // for another one.
  bool tearingDown() const { return tearingDown_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  TemplateLibrary& templates() { return templates_; }

  // --- scenes ---
  Scene& activeScene() { return *scenes_.front(); }
  Scene& persistentScene() { return *persistent_; }
  // Loaded scenes, then the persistent one.
  std::vector<Scene*> scenes() const;
  Scene* findScene(std::string_view name) const;

  // Loads assets/scenes/<name>.json now. On failure the world is unchanged
  // and the reason (file, JSON path, what was wrong) is returned and logged.
  // Called during a frame or a scene swap (from a hook, routine or call), it
  // reads and checks the file now but swaps at the end of the frame.
  std::optional<std::string> loadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
  // Loads at the end of this frame (objects never vanish mid-frame).
  void loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  // The active scene again from its file, at the end of this frame (a restart).
  void reloadActiveScene() { loadScene(activeScene().name()); }
  // Loads over the next frames, with progress.
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);

  // --- objects ---
  GameObject& createObject(std::string name);  // in the active scene
  // A copy of a template, named "<template>(Clone)", active at once.
  GameObject& instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject& instantiate(const Template& source);
  // Destruction at the end of the frame, or after `delay` seconds of game time.
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);
  // Moves the object's root to the persistent scene.
  void dontDestroyOnLoad(GameObject& object);

  // --- services ---
  template <class S> S& service() {
    if (S* existing = findService<S>()) return *existing;
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    services_.push_back(std::move(owned));
    return ref;
  }
  template <class S> S* findService() const {
    for (auto& s : services_)
      if (auto* typed = dynamic_cast<S*>(s.get())) return typed;
    return nullptr;
  }
  // The current world's S if it was made; null otherwise or with no world
  // (so leaving, or a world being torn down, never makes one).
  template <class S> static S* findCurrentService() {
    World* world = current();
    return world ? world->findService<S>() : nullptr;
  }
  // The current world's S, made on first use; null with no world running,
  // with one warning saying that `what` is ignored.
  template <class S> static S* currentServiceFor(std::string_view what) {
    World* world = currentOrWarn(what);
    return world ? &world->service<S>() : nullptr;
  }

  // --- the frame ---
  void step(double realSeconds);
  using HookId = std::uint64_t;
  // Runs `hook` at `slot` in every frame from the next phase on; hooks of
  // the same slot and place run in the order they were added.
  HookId addHook(FrameHook slot, std::function<void()> hook, HookPlace place = HookPlace::At);
  // Called for every scene loaded from a file or unloaded, so that services
  // ready their per-scene data (the navigation mesh) before the objects wake.
  HookId addSceneHook(std::function<void(Scene&, SceneEvent)> hook);
  void removeHook(HookId id);  // either kind

  // --- state kept per world ---
  // The value under `key` in this world: made from `initial` on first use,
  // gone with the world. engine::WorldLocal is the way to use it.
  template <class T> T& local(const void* key, const T& initial) {
    auto [at, made] = locals_.try_emplace(key);
    if (made) at->second = std::make_shared<T>(initial);
    return *static_cast<T*>(at->second.get());
  }

  // --- used by components ---
  void scheduleCall(Component& target, std::string_view op, float delay, float repeatRate);
  void cancelCalls(const Component& target, std::string_view op);  // empty op: all of them
  bool hasCall(const Component& target, std::string_view op) const;
  std::size_t scheduledCallCount() const;
  // Engine internal: a component that started a routine.
  void addRoutineOwner(Component& c);

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;

  void addToFrameList(Component& c);
  void removeFromFrameList(Component& c);
  void queueStart(Component& c);

  void runStarts();
  void runFixedSteps();
  template <class Fn> void forEachInFrameList(int list, Fn fn);
  void callOnDestroy(GameObject& object);
  void compactFrameList();
  void resumeRoutines(int pass);
  void runDueCalls();
  void runHooks(FramePhase phase);
  void runSceneHooks(Scene& scene, SceneEvent event);
  void runDelayedDestructions();
  void runDestructions();
  void destroyNow(GameObject& object);
  void destroyNow(Component& component);
  void advanceAsyncLoads();
  void applySceneSwap(std::shared_ptr<struct PendingScene> pending, LoadMode mode);
  void unloadScene(Scene& scene);

  // First, so they outlive every member: warnings given once are once per
  // world, and random draws are the world's own, its teardown included.
  log::OnceScope warnedOnce_;
  Random::Scope randomness_;
  std::unordered_map<const void*, std::shared_ptr<void>> locals_;  // see local()
  std::vector<std::unique_ptr<WorldService>> services_;
  WorldOptions options_;
  std::filesystem::path assetsDir_;
  Clock clock_;
  TemplateLibrary templates_;
  World* previous_ = nullptr;
  std::vector<std::unique_ptr<Scene>> scenes_;  // the active scene first
  std::unique_ptr<Scene> persistent_;

  // The started, enabled components that override each per-frame hook, in
  // the order they joined: FixedUpdate, Update, LateUpdate, OnGUI.
  // Indexed as FrameHookBits' bits.
  enum FrameList { kFixedUpdateList, kUpdateList, kLateUpdateList, kOnGuiList, kFrameLists };
  std::vector<Component*> frameLists_[kFrameLists];
  bool frameListHasHoles_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> routineOwners_;
  std::uint64_t routinePassId_ = 0;
  std::vector<ScheduledCall> calls_;

  struct DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };
  std::vector<DelayedDestroy> delayed_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;

  struct Hook {
    HookId id;
    FrameHook slot;
    HookPlace place;
    std::function<void()> run;
  };
  void insertHook(Hook hook);
  std::vector<Hook> hooks_;  // in the frame's order (insertHook)
  std::vector<Hook> addedHooks_;  // added by a running hook, inserted when the phase ends
  bool runningHooks_ = false;
  struct SceneHook {
    HookId id;
    std::function<void(Scene&, SceneEvent)> run;
  };
  std::vector<SceneHook> sceneHooks_;
  HookId nextHookId_ = 1;

  std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
  struct RequestedLoad {
    std::string name;
    LoadMode mode;
  };
  std::vector<RequestedLoad> requestedLoads_;
  struct CheckedLoad {
    std::shared_ptr<struct PendingScene> pending;
    LoadMode mode;
  };
  std::vector<CheckedLoad> swapsAtFrameEnd_;  // loadSceneNow during a frame
  // While a frame runs (up to its destructions) or a swap runs its hooks:
  // loadSceneNow then waits for the end of the frame.
  bool deferSwaps_ = false;
  bool tearingDown_ = false;
};

}  // namespace engine
