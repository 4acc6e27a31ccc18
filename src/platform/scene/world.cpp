/*
 * Runs a game world frame by frame: step() calls component hooks, routines, scheduled calls and
 * registered hooks in a fixed order, then carries out destruction and scene swaps. Work asked for
 * in mid-frame goes into queues that are drained at set points, so that user code can ask for it
 * while lists are being walked. Queued objects and components are held as Ref handles and tested
 * before use, since they may die while waiting. A scene is read and built in full before an old
 * one is unloaded, so a refused load leaves the running scenes as they were.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <utility>

#include "platform/core/install_paths.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_file.h"

namespace engine {

struct ScheduledCall {
  Ref<Component> target;
  const Component* owner;  // identity for cancelling, valid only while target lives
  std::string op;
  // Looked up once in scheduleCall, so repeats need no search by name; op stays for cancelCalls
  // and hasCall to match against.
  const Operation* operation;
  double due;
  // A period, not a frequency: it is added to due at each run, so 0.5 runs the call twice per
  // second of clock time.
  float repeatRate;  // 0: once
  bool cancelled = false;
};

// A scene on its way in: readPendingScene fills doc, buildPendingScene turns doc into roots, and
// applySceneSwap moves the roots into a Scene.
struct PendingScene {
  std::string name;
  std::filesystem::path file;
  nlohmann::json doc;
  std::vector<std::unique_ptr<GameObject>> roots;
};

namespace {

// Each World saves the value it finds here and puts it back when destroyed, so nested worlds must
// end in the reverse order of their creation.
World* g_current = nullptr;

// Reads and builds a scene without touching the world; throws LoadError.
std::shared_ptr<PendingScene> readPendingScene(const std::filesystem::path& assets, std::string_view name) {
  auto pending = std::make_shared<PendingScene>();
  pending->name = std::string(name);
  pending->file = assets / "scenes" / (std::string(name) + ".json");
  // The name becomes part of a path, so it is checked before the file is opened.
  if (!scene_file::isPlainName(name)) throw LoadError("scene name \"" + std::string(name) + "\" is not a plain name");
  pending->doc = scene_file::readJson(pending->file);
  return pending;
}

void buildPendingScene(PendingScene& pending, TemplateLibrary& templates) {
  LoadContext ctx(pending.file.string(), &templates);
  pending.roots = scene_file::buildScene(pending.doc, ctx);
}

}  // namespace

World::World(WorldOptions options)
    : options_(std::move(options)),
      assetsDir_(options_.assetsDir.empty() ? std::filesystem::path(defaultAssetsDir()) : options_.assetsDir),
      templates_(assetsDir_) {
  previous_ = g_current;
  g_current = this;
  // Gives scenes_ an entry before the first load; a Single load replaces it.
  scenes_.push_back(std::make_unique<Scene>("Untitled", this));
  scenes_.front()->goLive();
  // Kept outside scenes_, so a Single load, which clears that list, leaves these objects alive.
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", this);
  persistent_->goLive();
}

World::~World() {
  tearingDown_ = true;
  // Components get their OnDisable and OnDestroy on the way out, as on quit.
  for (auto& scene : scenes_) unloadScene(*scene);
  unloadScene(*persistent_);
  // Carries out what the OnDisable and OnDestroy hooks above queued, while scenes and services
  // still exist.
  runDestructions();
  scenes_.clear();
  persistent_.reset();
  hooks_.clear();
  sceneHooks_.clear();
  while (!services_.empty()) services_.pop_back();  // newest first: later services may use earlier ones
  g_current = previous_;
}

World* World::current() { return g_current; }

World* World::currentOrWarn(std::string_view what) {
  if (!g_current) log::warningOnce(std::string("no-world:") + std::string(what), what, " outside a running world is ignored");
  return g_current;
}

std::vector<Scene*> World::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  // Comes last, so findScene prefers a loaded scene if both have the same name.
  out.push_back(persistent_.get());
  return out;
}

Scene* World::findScene(std::string_view name) const {
  for (Scene* s : scenes())
    if (s->name() == name) return s;
  return nullptr;
}

// --- objects -------------------------------------------------------------------

GameObject& World::createObject(std::string name) { return activeScene().createObject(std::move(name)); }

GameObject& World::instantiate(const Template& source) {
  GameObject& clone = instantiate(source, Vec3(0), Quat(1, 0, 0, 0));
  return clone;
}

GameObject& World::instantiate(const Template& source, const Vec3& position, const Quat& rotation, Transform* parent) {
  std::unique_ptr<GameObject> built;
  try {
    LoadContext ctx(source.file().string(), &templates_);
    built = scene_file::buildTemplate(source.root(), ctx);
  } catch (const LoadError& e) {
    // Templates are checked when first referenced, so this means the file
    // changed under us; an empty copy keeps the caller going.
    log::error("copy of template \"", source.name(), "\" failed: ", e.what());
    built = std::make_unique<GameObject>(source.name());
  }
  built->setName(source.name() + "(Clone)");
  GameObject& ref = *built;
  // With no parent yet, these local values are the world values too. Under a parent they are set
  // again below as world values, which needs the parent attached.
  ref.transform().setLocalPosition(position);
  ref.transform().setLocalRotation(rotation);
  if (parent) {
    parent->gameObject().adoptChild(std::move(built), parent->gameObject().children().size());
    ref.transform().setPosition(position);
    ref.transform().setRotation(rotation);
    // Follows the pose, so whatever this sets off already sees the final position.
    ref.refreshActiveInHierarchy();
  } else {
    activeScene().adoptRoot(std::move(built));
  }
  return ref;
}

// Does not free anything itself: the object stays until runDestructions, or until its delay has
// passed. A delayed request leaves destroyPending_ unset, so a later immediate one still goes
// first, and the delayed entry is dropped once its Ref is empty.
void World::destroy(GameObject& object, float delay) {
  if (delay > 0) {
    delayed_.push_back({Ref<GameObject>(object), {}, clock_.time() + delay});
    return;
  }
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyObjects_.emplace_back(object);
}

void World::destroy(Component& component, float delay) {
  if (delay > 0) {
    delayed_.push_back({{}, Ref<Component>(component), clock_.time() + delay});
    return;
  }
  // There is no pending flag here: if a component is queued twice, the second Ref comes back empty
  // in runDestructions.
  destroyComponents_.emplace_back(component);
}

void World::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (&root != &object) log::warning("\"", object.name(), "\" is not a top-level object; keeping its root \"", root.name(), "\" instead");
  // Already kept, or in no scene that it could be taken from.
  if (root.scene_ == persistent_.get() || !root.scene_) return;
  auto owned = root.scene_->takeRoot(root);
  if (owned) persistent_->adoptRoot(std::move(owned), false);
}

// --- the frame -------------------------------------------------------------------

void World::step(double realSeconds) {
  // Stays set until the destructions are done; swaps asked for in between wait in
  // swapsAtFrameEnd_.
  deferSwaps_ = true;
  clock_.beginFrame(realSeconds);
  runHooks(FramePhase::FrameStart);
  // Starts run twice: here so that waiting components start before the fixed steps, and again
  // below so that those created in a fixed step start before the first Update.
  runStarts();
  runFixedSteps();
  runStarts();
  forEachInFrameList(kUpdateList, [](Component& c) { c.Update(); });
  resumeRoutines(0);
  runDueCalls();
  forEachInFrameList(kLateUpdateList, [](Component& c) { c.LateUpdate(); });
  runHooks(FramePhase::BeforeGui);
  forEachInFrameList(kOnGuiList, [](Component& c) { c.OnGUI(); });
  runHooks(FramePhase::Render);
  resumeRoutines(1);
  // Moves delays that have run out into the immediate queue, so it must come before
  // runDestructions for them to go in this frame.
  runDelayedDestructions();
  runDestructions();
  // Off before advanceAsyncLoads, which calls loadSceneNow; otherwise plain loadScene requests
  // would be queued again and logged as loads from a hook.
  deferSwaps_ = false;
  advanceAsyncLoads();
  // Slots may move here, as no frame list is being walked.
  compactFrameList();
  runHooks(FramePhase::FrameEnd);
}

template <class Fn> void World::forEachInFrameList(int list, Fn fn) {
  // Components enabled during this phase join from the next one.
  const std::vector<Component*>& components = frameLists_[list];
  // The size is fixed and entries are read by index because fn may add to the list and make it
  // reallocate. Removal just writes null, so no index moves during the walk.
  const std::size_t n = components.size();
  // Each component, and the object it asks whether it is active, lie apart
  // in memory: those a few ahead are fetched while this one runs.
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < n; ++i) {
    // The component is fetched 4 ahead and its object 2 ahead, since reading gameObject_ needs the
    // component itself to have arrived.
    if (i + kAhead < n) __builtin_prefetch(components[i + kAhead]);
    if (i + kAhead / 2 < n)
      if (const Component* next = components[i + kAhead / 2]) __builtin_prefetch(next->gameObject_);
    // Null marks a component removed since the last compaction. The active test is made at the
    // last moment, as an earlier fn may have switched this one off.
    if (Component* c = components[i]; c && c->isActiveAndEnabled()) fn(*c);
  }
}

void World::runFixedSteps() {
  const int steps = clock_.takeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    forEachInFrameList(kFixedUpdateList, [](Component& c) { c.FixedUpdate(); });
    runHooks(FramePhase::FixedStep);
  }
}

void World::addToFrameList(Component& c) {
  for (int list = 0; list < kFrameLists; ++list) {
    // Bit number list of frameHooks_ stands for list number list, so the order of FrameHookBits
    // and of the list constants must agree. A slot of 0 or more means already listed, so adding
    // twice has no effect.
    if (!(c.frameHooks_ & (1 << list)) || c.frameSlots_[list] >= 0) continue;
    c.frameSlots_[list] = static_cast<int>(frameLists_[list].size());
    frameLists_[list].push_back(&c);
  }
}

void World::removeFromFrameList(Component& c) {
  for (int list = 0; list < kFrameLists; ++list) {
    if (c.frameSlots_[list] < 0) continue;
    // Erasing would shift the later entries under a running walk and make their stored slots
    // wrong; null keeps the places until compactFrameList.
    frameLists_[list][static_cast<std::size_t>(c.frameSlots_[list])] = nullptr;
    c.frameSlots_[list] = -1;
    frameListHasHoles_ = true;
  }
}

void World::compactFrameList() {
  if (!frameListHasHoles_) return;
  for (int list = 0; list < kFrameLists; ++list) {
    std::vector<Component*>& components = frameLists_[list];
    std::erase(components, nullptr);
    // After [A, null, C] becomes [A, C], the slot of C must go from 2 to 1, or removing C later
    // would write past the end.
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->frameSlots_[list] = static_cast<int>(i);
  }
  frameListHasHoles_ = false;
}

void World::queueStart(Component& c) { pendingStarts_.emplace_back(c); }

void World::runStarts() {
  // A Start may create components that queue their own; the loop goes on until none wait, so they
  // start in this same call.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
      // Set before the call, so a component queued again from inside its own Start is not started
      // twice.
      c->started_ = true;
      c->Start();
      // Asked again because Start may have switched the component off, and then it must not enter
      // the frame lists.
      if (c->isActiveAndEnabled() && c->enabledCalled_) addToFrameList(*c);
    }
  }
}

void World::addRoutineOwner(Component& c) {
  // Keeps a component in the list once, so its routines are not resumed twice in a pass.
  if (c.inRoutineOwners_) return;
  c.inRoutineOwners_ = true;
  routineOwners_.emplace_back(c);
}

void World::resumeRoutines(int pass) {
  const RoutinePass which = pass == 0 ? RoutinePass::AfterUpdate : RoutinePass::EndOfFrame;
  const std::uint64_t passId = ++routinePassId_;
  // Owners added while routines run lie beyond n and wait for the next pass.
  const std::size_t n = routineOwners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = routineOwners_[i].get();
    // Tests the object, not the component's own enabled state. Owners on inactive objects are
    // passed over but stay listed while they hold routines.
    if (c && c->gameObject_->activeInHierarchy()) c->resumeRoutines(which, passId);
  }
  std::erase_if(routineOwners_, [](Ref<Component>& ref) {
    Component* c = ref.get();
    if (!c) return true;
    c->dropFinishedRoutines();
    if (!c->routines_.empty()) return false;
    // Cleared on leaving the list, or addRoutineOwner would refuse to add the component again.
    c->inRoutineOwners_ = false;
    return true;
  });
}

void World::scheduleCall(Component& target, std::string_view op, float delay, float repeatRate) {
  const Operation* operation = target.type().findOperation(op);
  if (!operation) {
    log::error("cannot schedule \"", op, "\": ", target.type().name, " has no such operation");
    return;
  }
  // runDueCalls passes an empty Value, so an operation that wants an argument is refused here.
  if (operation->takesArgument) {
    log::error("cannot schedule \"", op, "\" of ", target.type().name, ": scheduled calls take no argument");
    return;
  }
  calls_.push_back(ScheduledCall{Ref<Component>(target), &target, std::string(op), operation,
                                 clock_.time() + std::max(0.0f, delay), repeatRate});
}

// Marks and does not erase, because an operation may call this from inside runDueCalls, which
// walks calls_ by index and sweeps out the marked entries at its end. An empty op matches all
// calls of the target.
void World::cancelCalls(const Component& target, std::string_view op) {
  for (auto& call : calls_)
    if (call.owner == &target && (op.empty() || call.op == op)) call.cancelled = true;
}

bool World::hasCall(const Component& target, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const ScheduledCall& call) {
    return !call.cancelled && call.target.get() == &target && (op.empty() || call.op == op);
  });
}

std::size_t World::scheduledCallCount() const {
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](auto& c) { return !c.cancelled && c.target; }));
}

void World::runDueCalls() {
  // A call that repeats faster than the frame rate catches up, but within
  // bounds, so a stall does not turn into a storm of calls.
  constexpr int kMaxCatchUp = 100;
  // The margin absorbs rounding: a due time summed as 0.1 + 0.2 lies a hair above 0.3, yet must
  // run at time 0.3.
  const double now = clock_.time() + 1e-9;
  // Calls scheduled by an operation lie beyond n, so even one with delay 0 waits for the next
  // frame.
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // After a stall of 1 second, a repeat of 0.1 runs about ten rounds. A repeat of 0.001 stops
    // after 100, stays due and goes on catching up next frame.
    for (int round = 0; round < kMaxCatchUp; ++round) {
      // Fetched again in each round, as the operation may have grown calls_ and moved its entries.
      ScheduledCall& call = calls_[i];
      Component* target = call.target.get();
      if (call.cancelled || !target) {
        call.cancelled = true;
        break;
      }
      if (call.due > now) break;
      const Operation* operation = call.operation;
      // Counts from the old due time, not from now, to keep the rhythm: due 1.0 with a repeat of
      // 0.5 is next due at 1.5, even if it ran at 1.1. Done before the call, so a cancel from
      // inside the operation holds.
      if (call.repeatRate > 0) call.due += call.repeatRate;
      else call.cancelled = true;
      operation->call(*target, Value{});  // may schedule more calls: `call` is not used after this
    }
  }
  std::erase_if(calls_, [](const ScheduledCall& c) { return c.cancelled; });
}

// Ties each slot to the point of step() or runFixedSteps that runs it. The switch has no default,
// so a compiler that checks enum switches can point out a slot left without a phase.
FramePhase phaseOf(FrameHook hook) {
  using enum FrameHook;
  switch (hook) {
    case InputFrame:
    case AdsDelivery:
    case HttpPoll:
    case UiDispatch:
    case CrowdStep: return FramePhase::FrameStart;
    case PhysicsStep: return FramePhase::FixedStep;
    case GuiPass:
    case JoystickDraw:
    case UiDraw: return FramePhase::BeforeGui;
    case AdsOverlay: return FramePhase::Render;
    case AudioUpdate:
    case StoreCommit:
    case GameServicesUpdate: return FramePhase::FrameEnd;
  }
  return FramePhase::FrameEnd;
}

void World::runHooks(FramePhase phase) {
  // Hooks added or removed by a running hook change the list once the
  // phase is over, so no index moves under this loop.
  runningHooks_ = true;
  for (std::size_t i = 0; i < hooks_.size(); ++i)
    if (phaseOf(hooks_[i].slot) == phase && hooks_[i].run) {
      auto run = hooks_[i].run;  // a copy: the hook may remove itself
      run();
    }
  runningHooks_ = false;
  std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
  // A hook added while its own phase runs is first called the next time that phase comes round.
  for (Hook& h : addedHooks_) insertHook(std::move(h));
  addedHooks_.clear();
}

void World::insertHook(Hook hook) {
  // Kept sorted by slot, then place, then age: the list is the frame's order.
  const auto after = [&](const Hook& h) { return std::pair(h.slot, h.place) > std::pair(hook.slot, hook.place); };
  // The search stops at the first hook that sorts strictly after the new one, so equals stay in
  // the order they were added.
  hooks_.insert(std::find_if(hooks_.begin(), hooks_.end(), after), std::move(hook));
}

World::HookId World::addHook(FrameHook slot, std::function<void()> hook, HookPlace place) {
  Hook added{nextHookId_, slot, place, std::move(hook)};
  if (runningHooks_) addedHooks_.push_back(std::move(added));
  else insertHook(std::move(added));
  return nextHookId_++;
}

World::HookId World::addSceneHook(std::function<void(Scene&, SceneEvent)> hook) {
  sceneHooks_.push_back({nextHookId_, std::move(hook)});
  return nextHookId_++;
}

void World::runSceneHooks(Scene& scene, SceneEvent event) {
  for (std::size_t i = 0; i < sceneHooks_.size(); ++i) sceneHooks_[i].run(scene, event);
}

// Frame hooks and scene hooks draw their ids from one counter, so a bare id is enough to search
// all three lists.
void World::removeHook(HookId id) {
  std::erase_if(addedHooks_, [id](const Hook& h) { return h.id == id; });
  for (Hook& h : hooks_)
    if (h.id == id) h.run = nullptr;  // dropped now, or when the running phase ends
  if (!runningHooks_) std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
  std::erase_if(sceneHooks_, [id](const SceneHook& h) { return h.id == id; });
}

// --- destruction -------------------------------------------------------------------

void World::runDelayedDestructions() {
  const double now = clock_.time() + 1e-9;
  std::vector<DelayedDestroy> due;
  std::erase_if(delayed_, [&](DelayedDestroy& d) {
    // An entry fills one of the two refs, so both being empty means that the target has died
    // meanwhile.
    if (!d.object && !d.component) return true;
    if (d.due > now) return false;
    due.push_back(std::move(d));
    return true;
  });
  // Called without a delay, destroy() just queues, so delayed_ is not touched here and the freeing
  // is left to runDestructions.
  for (auto& d : due) {
    if (GameObject* o = d.object.get()) destroy(*o);
    if (Component* c = d.component.get()) destroy(*c);
  }
}

void World::runDestructions() {
  // OnDisable and OnDestroy may ask for further destruction, so this repeats until both queues are
  // empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components)
      if (Component* c = ref.get()) destroyNow(*c);
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) destroyNow(*o);
  }
}

void World::callOnDestroy(GameObject& o) {
  // The size is read anew each time, because an OnDestroy may add components. Parents are told
  // before their children.
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    c.stopAllRoutines();
    if (c.awoken_) c.OnDestroy();
  }
  for (std::size_t i = 0; i < o.children().size(); ++i) callOnDestroy(*o.children()[i]);
}

void World::destroyNow(GameObject& object) {
  // Set here as well, because unloadScene does not pass through destroy(). A destroy() from one of
  // the hooks below then returns early and does not queue the object again.
  object.destroyPending_ = true;
  // OnDisable of the whole subtree, then OnDestroy, then the memory.
  if (object.activeInHierarchy_) {
    object.activeSelf_ = false;
    object.refreshActiveInHierarchy();
  }
  callOnDestroy(object);
  // The frame lists hold raw pointers, so each component of the subtree must leave them before its
  // memory goes.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) removeFromFrameList(*c);
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  // Takes over ownership, so the subtree is freed when this goes out of scope; object must not be
  // used after that.
  std::unique_ptr<GameObject> owned;
  if (object.parent_) owned = object.parent_->takeChild(object);
  else if (object.scene_) owned = object.scene_->takeRoot(object);
}

void World::destroyNow(Component& component) {
  GameObject& owner = component.gameObject();
  if (component.enabledCalled_) {
    // Cleared first, so code that tests the flag during OnDisable already finds the component
    // disabled.
    component.enabledCalled_ = false;
    removeFromFrameList(component);
    component.OnDisable();
  }
  component.stopAllRoutines();
  if (component.awoken_) component.OnDestroy();
  // Repeated in case OnDisable or OnDestroy put the component back into a list; for one not listed
  // it does nothing.
  removeFromFrameList(component);
  std::erase_if(owner.components_, [&](auto& c) { return c.get() == &component; });
}

// --- scene loading -------------------------------------------------------------------

std::optional<std::string> World::loadSceneNow(std::string_view name, LoadMode mode) {
  std::shared_ptr<PendingScene> pending;
  try {
    pending = readPendingScene(assetsDir_, name);
    buildPendingScene(*pending, templates_);
  } catch (const LoadError& e) {
    log::error("scene \"", name, "\" refused: ", e.what());
    return std::string(e.what());
  }
  if (deferSwaps_) {
    // Swapping now would free the caller's own object under it.
    log::warning("scene \"", name, "\" loaded from a hook, routine or call: it takes over at the end of the frame",
                 " (use loadScene there)");
    swapsAtFrameEnd_.push_back({std::move(pending), mode});
    return std::nullopt;
  }
  applySceneSwap(std::move(pending), mode);
  return std::nullopt;
}

// Just notes the request: the file is read at the end of a step, and a failure is logged but not
// reported to the caller.
void World::loadScene(std::string_view name, LoadMode mode) { requestedLoads_.push_back({std::string(name), mode}); }

std::shared_ptr<AsyncSceneLoad> World::loadSceneAsync(std::string_view name, LoadMode mode) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->name_ = std::string(name);
  load->mode_ = mode;
  // Shared with the caller, who can still read the outcome after the world has dropped a finished
  // load.
  asyncLoads_.push_back(load);
  return load;
}

void World::advanceAsyncLoads() {
  // Taken out first, because hooks run by a swap may request more loads; those wait for the next
  // frame.
  auto requested = std::move(requestedLoads_);
  requestedLoads_.clear();
  for (auto& r : requested) loadSceneNow(r.name, r.mode);

  // Includes swaps queued by hooks of the loads just applied. Those queued during the loop below
  // wait a frame.
  auto swaps = std::move(swapsAtFrameEnd_);
  swapsAtFrameEnd_.clear();
  for (auto& swap : swaps) applySceneSwap(std::move(swap.pending), swap.mode);

  // One stage per frame: read, build, then swap. By index over the loads
  // known now: a scene going live may start another load from an Awake.
  const std::size_t n = asyncLoads_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Holds its own reference, since an Awake that starts another load may make asyncLoads_
    // reallocate.
    const std::shared_ptr<AsyncSceneLoad> load = asyncLoads_[i];
    try {
      // A load asked for during frame 1 is read at the end of frame 1, built in frame 2 and
      // swapped in frame 3, with progress 0.3, 0.9 and 1.0.
      switch (load->stage_) {
        case 0:
          load->pending_ = readPendingScene(assetsDir_, load->name_);
          load->progress_ = 0.3f;
          break;
        case 1:
          buildPendingScene(*load->pending_, templates_);
          load->progress_ = 0.9f;
          break;
        default:
          applySceneSwap(std::move(load->pending_), load->mode_);
          load->progress_ = 1.0f;
          load->done_ = true;
          break;
      }
      ++load->stage_;
    } catch (const LoadError& e) {
      log::error("scene \"", load->name_, "\" refused: ", e.what());
      // A refused load also ends as done_, so the error is what tells it from a finished one;
      // progress_ stays where it was.
      load->error_ = e.what();
      load->pending_.reset();
      load->done_ = true;
    }
  }
  std::erase_if(asyncLoads_, [](auto& l) { return l->done_; });
}

void World::unloadScene(Scene& scene) {
  // Hooks hear of the unloading while the scene's objects still exist.
  runSceneHooks(scene, SceneEvent::Unloading);
  while (!scene.roots_.empty()) destroyNow(*scene.roots_.back());
}

void World::applySceneSwap(std::shared_ptr<PendingScene> pending, LoadMode mode) {
  // Its OnDisable, OnDestroy and Awake hooks must not start a nested swap.
  const bool wasDeferring = std::exchange(deferSwaps_, true);
  auto scene = std::make_unique<Scene>(pending->name, this);
  // The roots belong to the new scene before any hook runs, but goLive waits until the old scenes
  // are gone and the Loaded hooks have run.
  for (auto& root : pending->roots) scene->adoptRoot(std::move(root), false);
  pending->roots.clear();
  if (mode == LoadMode::Single) {
    // The hooks run here cannot change scenes_ by loading a scene, because deferSwaps_ turns such
    // a load into a queued swap.
    for (auto& old : scenes_) unloadScene(*old);
    // Objects that those hooks queued for destruction must go before clear() frees the scenes they
    // may belong to.
    runDestructions();
    scenes_.clear();
    scenes_.push_back(std::move(scene));
    runSceneHooks(*scenes_.front(), SceneEvent::Loaded);
    scenes_.front()->goLive();
  } else {
    scenes_.push_back(std::move(scene));
    runSceneHooks(*scenes_.back(), SceneEvent::Loaded);
    scenes_.back()->goLive();
  }
  // Puts back the earlier value and not plain false, so a swap made while deferral was on does not
  // end it.
  deferSwaps_ = wasDeferring;
  log::info("scene \"", pending->name, "\" loaded");
}

}  // namespace engine
