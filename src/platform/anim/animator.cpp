#include <algorithm>
#include <cmath>
#include <map>

#include "platform/anim/anim.h"
#include "platform/anim/assets.h"
#include "platform/anim/playback.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"

namespace engine {

ENGINE_REFLECT(Animator) {
  r.field("graph", &Animator::graph);
  r.field("applyRootMotion", &Animator::applyRootMotion);
  r.check([](const Animator& animator, LoadContext& ctx) {
    if (animator.graph.empty()) return;
    auto guard = ctx.at("graph");
    requireGraph(animator.graph, ctx);
  });
}

namespace {

using Graph = AnimatorGraph;

std::map<std::string, Animator::BehaviourFactory, std::less<>>& behaviourRegistry() {
  static std::map<std::string, Animator::BehaviourFactory, std::less<>> registry;
  return registry;
}

// One graph state on one animator: its behaviours and its clip, bound to
// the animator's object the first time the state is entered.
struct StateRun {
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  std::shared_ptr<const AnimationClip> clip;  // null: none, or the file was missing or refused
  ClipPlayback playback;
};

const std::string kNoState;

WrapMode stateWrap(const Graph::State& state, const AnimationClip& clip) {
  if (!state.loop) return clip.wrap;
  return *state.loop ? WrapMode::Loop : WrapMode::Clamp;
}

StateRun prepareRun(const Graph::State& def, AnimationAssets& assets) {
  StateRun run;
  for (const std::string& name : def.behaviours)
    if (auto factory = behaviourRegistry().find(name); factory != behaviourRegistry().end())
      if (auto behaviour = factory->second()) run.behaviours.push_back(std::move(behaviour));
  if (!def.clip.empty()) run.clip = assets.clip(def.clip);
  return run;
}

}  // namespace

struct Animator::State {
  bool loadTried = false;
  std::shared_ptr<const Graph> graph;  // null: not loaded, the animator does nothing
  std::vector<char> values;            // per parameter: the bool, or whether the trigger is set
  std::vector<StateRun> runs;          // per graph state
  int current = -1;
  double stateTime = 0;  // seconds in the current state times its speed
  Fade fade;             // of the current state's clip

  void load(Animator& animator) {
    if (loadTried) return;
    loadTried = true;
    if (animator.graph.empty()) {
      log::warningOnce("animator-no-graph", "Animator on \"", animator.gameObject().name(),
                       "\" names no graph; it does nothing");
      return;
    }
    auto& assets = animator.world().service<AnimationAssets>();
    graph = assets.graph(animator.graph);
    if (!graph) {
      log::warningOnce("animator-graph:" + animator.graph, "Animator on \"", animator.gameObject().name(),
                       "\": graph \"", animator.graph,
                       "\" is not loaded; the animator stays in no state and ignores its parameters");
      return;
    }
    for (const Graph::Parameter& p : graph->parameters) values.push_back(p.isTrigger ? 0 : p.defaultValue);
    for (const Graph::State& def : graph->states) runs.push_back(prepareRun(def, assets));
    enter(animator, graph->defaultState, 0);
  }

  // Leaves the current state (if any) and enters `next`, fading into its
  // clip over `fadeSeconds`.
  void enter(Animator& animator, int next, float fadeSeconds) {
    if (current >= 0) {
      const std::string& leaving = currentDef().name;
      for (auto& b : currentRun().behaviours) b->OnStateExit(animator, leaving);
    }
    current = next;
    stateTime = 0;
    fade.start(fadeSeconds);
    startClip(animator, fadeSeconds > 0);
    for (auto& b : currentRun().behaviours) b->OnStateEnter(animator, currentDef().name);
  }

  void startClip(Animator& animator, bool fading) {
    StateRun& r = currentRun();
    if (!r.clip) {
      if (!currentDef().clip.empty())
        log::warningOnce("animator-clip:" + currentDef().clip, "Animator on \"", animator.gameObject().name(),
                         "\": state \"", currentDef().name, "\" cannot play clip \"", currentDef().clip,
                         "\": the clip could not be loaded");
      return;
    }
    if (!r.playback.isBound()) r.playback.bind(r.clip, animator.gameObject());
    if (fading) r.playback.holdCurrentPose();
    r.playback.rewind(stateWrap(currentDef(), *r.clip), currentDef().speed);
  }

  void update(Animator& animator, float dt) {
    const double step = static_cast<double>(dt) * currentDef().speed;
    stateTime += step;
    StateRun& r = currentRun();
    if (r.clip) {
      const double before = r.playback.elapsed();
      r.playback.advance(static_cast<float>(step));
      if (animator.applyRootMotion) r.playback.moveRoot(before, r.playback.elapsed());
      // Before the transitions, so a parameter an event sets is seen this frame.
      r.playback.sendPassedEvents(animator.gameObject());
    }
    // A state entered this frame shows its first pose; its clip and its
    // fade start counting from the next frame.
    const bool entered = fireFirstTransition(animator);
    applyPose(entered ? 0.0f : dt);
  }

  bool fireFirstTransition(Animator& animator) {
    for (int index : graph->candidates[static_cast<std::size_t>(current)]) {
      const Graph::Transition& t = graph->transitions[static_cast<std::size_t>(index)];
      if (!holds(t)) continue;
      consumeTriggers(t);
      enter(animator, t.to, t.fade);
      return true;
    }
    return false;
  }

  // Writes the current state's pose; `dt` advances its fade.
  void applyPose(float dt) {
    StateRun& r = currentRun();
    if (!r.clip) return;
    r.playback.apply(fade.advance(dt), ClipPlayback::Root::Skip);
  }

  // How much of the current state's clip has played (1: once through); a
  // state without a clip counts over one second.
  double normalizedTime() {
    const StateRun& r = currentRun();
    const double length = r.clip ? r.clip->length : 1.0;
    return std::abs(stateTime) / length;
  }

  bool holds(const Graph::Transition& t) {
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    for (const Graph::Condition& c : t.conditions)
      if (static_cast<bool>(values[static_cast<std::size_t>(c.parameter)]) != c.value) return false;
    return true;
  }

  void consumeTriggers(const Graph::Transition& t) {
    for (const Graph::Condition& c : t.conditions)
      if (graph->parameters[static_cast<std::size_t>(c.parameter)].isTrigger)
        values[static_cast<std::size_t>(c.parameter)] = 0;
  }

  // The index of the parameter of that kind, or -1 (with a warning once).
  int parameter(const Animator& animator, std::string_view name, bool trigger) const {
    if (!graph) return -1;
    const int index = graph->findParameter(name);
    if (index >= 0 && graph->parameters[static_cast<std::size_t>(index)].isTrigger == trigger) return index;
    log::warningOnce("animator-parameter:" + graph->name + ":" + std::string(name), "Animator on \"",
                     animator.gameObject().name(), "\": graph \"", graph->name, "\" has no ",
                     trigger ? "trigger" : "bool", " \"", name, "\"; ignored");
    return -1;
  }

  const Graph::State& currentDef() const { return graph->states[static_cast<std::size_t>(current)]; }
  StateRun& currentRun() { return runs[static_cast<std::size_t>(current)]; }
};

Animator::Animator() : state_(std::make_unique<State>()) {}
Animator::~Animator() = default;

void Animator::registerBehaviour(std::string name, BehaviourFactory factory) {
  behaviourRegistry()[std::move(name)] = factory;
}

bool Animator::hasBehaviour(std::string_view name) { return behaviourRegistry().count(name) > 0; }

void Animator::Start() { state_->load(*this); }

void Animator::Update() {
  if (state_->current < 0) return;
  state_->update(*this, Time::deltaTime());
}

void Animator::setTrigger(std::string_view name) {
  state_->load(*this);
  if (int p = state_->parameter(*this, name, true); p >= 0) state_->values[static_cast<std::size_t>(p)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
  state_->load(*this);
  if (int p = state_->parameter(*this, name, true); p >= 0) state_->values[static_cast<std::size_t>(p)] = 0;
}

void Animator::setBool(std::string_view name, bool value) {
  state_->load(*this);
  if (int p = state_->parameter(*this, name, false); p >= 0) state_->values[static_cast<std::size_t>(p)] = value;
}

bool Animator::getBool(std::string_view name) const {
  const int p = state_->parameter(*this, name, false);
  return p >= 0 && state_->values[static_cast<std::size_t>(p)];
}

const std::string& Animator::currentStateName() const {
  return state_->current >= 0 ? state_->currentDef().name : kNoState;
}

}  // namespace engine
