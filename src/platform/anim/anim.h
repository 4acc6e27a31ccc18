#pragma once
// Animation: the legacy clip player and the animator state machine.
//
// Clips are keyframed transforms of an object's children, in
// assets/clips/<name>.json; a clip player lists the clips it can play.
// Animator graphs are JSON state machines in assets/animators/<name>.json.
// Both advance in game time (a paused battle holds its poses).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace engine {

struct AnimationClip;  // loaded clip data

// Plays one clip at a time, or blends into another over a cross-fade.
class ClipPlayer : public Component {
  ENGINE_COMPONENT(ClipPlayer, Component)
  std::vector<std::string> clips;  // clip asset names this player knows
  std::string defaultClip;         // played when first active, if set
  bool playAutomatically = true;

  void Awake() override;
  void Update() override;

  // Starts `clip` from its beginning at once. False (and a warning once)
  // for a clip this player does not have.
  bool play(std::string_view clip);
  // Blends from what plays now into `clip` over `fadeLength` seconds.
  bool crossFade(std::string_view clip, float fadeLength = 0.3f);
  void stop();
  // Playing speed of one clip: 1 normal, 0 holds, negative plays backwards.
  void setSpeed(std::string_view clip, float speed);
  float speed(std::string_view clip) const;
  bool isPlaying(std::string_view clip) const;
  bool isPlaying() const;
  // The clip being played (the target of a cross-fade), empty when none.
  const std::string& currentClip() const;
  bool hasClip(std::string_view clip) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

class Animator;

// Code run when an animator enters or leaves a state, named in the graph.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const std::string& state) {}
  virtual void OnStateExit(Animator& animator, const std::string& state) {}
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator, Component)
  std::string graph;             // asset name of the state machine
  bool applyRootMotion = false;  // clips may move the object itself

  void Awake() override;
  void Update() override;

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // Name of the current state of layer 0.
  const std::string& currentStateName() const;
  bool isInState(std::string_view name) const { return currentStateName() == name; }

  // Behaviours are made by name from this registry when a graph is loaded.
  using BehaviourFactory = std::unique_ptr<StateMachineBehaviour> (*)();
  static void registerBehaviour(std::string name, BehaviourFactory factory);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
