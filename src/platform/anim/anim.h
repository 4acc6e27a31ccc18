#pragma once
// Animation: the legacy clip player and the animator state machine.
//
// Both advance in game time (Time::deltaTime(): a paused battle holds its
// poses) and both write local transforms of the objects a clip names. Clips
// and graphs are read once per world by name and shared; a malformed file is
// refused with its file, JSON path and reason in the log, and is then
// treated as missing.
//
// --- Clip files: assets/clips/<name>.json -------------------------------------
//
//   { "length": 1.2,            seconds, > 0
//     "wrap": "loop",           "once"  (default) plays to the end, then stops
//                               "loop"  starts over at the end, forever
//                               "clamp" holds the last pose and keeps playing
//     "curves": [
//       { "path": "",           the player's own object; "Arm/Hand" a descendant
//         "position": [[0, 0, 0, 0], [1.2, 0, 0, 2]],   [time, x, y, z]
//         "rotation": [[0, 0, 0, 0], [0.6, 0, 90, 0]],  [time, Euler degrees]
//         "scale":    [[0, 1, 1, 1]] } ],
//     "events": [                 optional: named operations the clip calls
//       { "time": 0.4, "function": "fireAtPlayer" } ] }
//
// Every channel is optional (a curve needs at least one), a path has one
// curve entry, and a path that names no object when the clip is first played
// is skipped with a warning. Key times are seconds within 0..length,
// strictly increasing; Euler angles as in scene files. Values between keys are
// linear (rotations slerped along the shorter arc, so keep neighbouring
// rotation keys less than 180 degrees apart); before the first key and after
// the last one the nearest key holds. Unknown members are refused.
//
// An event calls its operation (from the components' reflection tables, no
// argument) on every component of the object whose clip player or animator
// plays the clip, in the frame the play head passes its time (0..length,
// in time order): an event at the start fires as the clip starts, a loop
// fires its events on every pass, and a clip left before an event's time
// never calls it. A function no component there has is warned about once.
//
// --- Animator graphs: assets/animators/<name>.json ----------------------------
//
//   { "parameters": [ { "name": "canDie", "type": "trigger" },
//                     { "name": "canRun", "type": "bool", "default": false } ],
//     "defaultState": "Idle",                     optional: the first state
//     "states": [ { "name": "Idle", "clip": "idle",      clip optional
//                   "speed": 1,                   optional, default 1
//                   "loop": true,                 optional: true loops, false
//                                                 holds the last pose; absent:
//                                                 the clip's own wrap
//                   "behaviours": ["RootMotionOff"] } ],     registered names
//     "transitions": [ { "from": "Idle",          a state, or "any"
//                        "to": "Dead",
//                        "conditions": [ { "trigger": "canDie" },
//                                        { "bool": "canRun", "value": true } ],
//                        "exitTime": 0.9,         optional, 0..1 of the source clip
//                        "fade": 0.2 } ] }        optional seconds, default 0
//
// All conditions of a transition must hold; a transition needs at least one
// condition or an exit time. Exit time compares with how much of the clip
// the state has played since it was entered (seconds x speed / clip length,
// not wrapped: a looping state passes 1 after its first loop); a state
// without a clip counts over one second.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace engine {

// Plays one clip at a time, or blends into another over a cross-fade.
// The clips' "" curves move the player's own object (local transform).
class ClipPlayer : public Component {
  ENGINE_COMPONENT(ClipPlayer, Component)
  // Clip asset names this player knows (defaultClip is known too). Read
  // when the player is first used; later changes are not seen.
  std::vector<std::string> clips;
  std::string defaultClip;       // played at Start when playAutomatically and nothing plays yet
  bool playAutomatically = true;

  ClipPlayer();
  ~ClipPlayer() override;
  void Start() override;
  void Update() override;

  // Plays `clip` at full weight at once, ending any cross-fade. A clip that
  // is not playing starts from its beginning; the clip already playing is
  // not restarted (callers may repeat the request every frame). False (and a
  // warning once) for a clip this player does not have or could not load.
  bool play(std::string_view clip);
  // Blends from the pose shown now into `clip` over `fadeLength` seconds of
  // game time; the clip left behind stops at once, its pose fading out. The
  // clip already playing (or being faded in) keeps playing undisturbed;
  // otherwise it starts from its beginning. fadeLength <= 0 is play().
  bool crossFade(std::string_view clip, float fadeLength = 0.3f);
  void stop();  // the pose stays as it is
  // Playing speed of one clip: 1 normal, 0 holds, negative plays backwards
  // (from the end when started). Kept across plays.
  void setSpeed(std::string_view clip, float speed);
  float speed(std::string_view clip) const;  // 1 for an unknown clip
  // True while that clip runs: a once clip stops at its end, loop and clamp
  // clips run until another clip or stop() replaces them.
  bool isPlaying(std::string_view clip) const;
  bool isPlaying() const;
  // The clip being played (the target of a cross-fade), empty when none.
  const std::string& currentClip() const;
  bool hasClip(std::string_view clip) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class Animator;

// Code run when an animator enters or leaves a state, named in the graph.
// One instance per state per animator. The callbacks may change the
// animator's fields (applyRootMotion) and parameters; a parameter set here
// is seen from the next frame.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const std::string& state) {}
  virtual void OnStateExit(Animator& animator, const std::string& state) {}
};

// A state machine over clips. Each Update: the current state's clip
// advances, then at most one transition fires (transitions from "any"
// first, then those of the current state, each in file order; an "any"
// transition never re-enters the current state), running OnStateExit of
// the state left and OnStateEnter of the state entered (behaviours in
// listed order). A trigger stays set until a transition that names it
// fires (which consumes it) or resetTrigger. The state's clip is played on
// the animator's own object and its descendants; a state entered shows its
// clip's first pose that frame, and its clip and fade count from the next.
// The graph is read at Start (entering the default state, with its
// OnStateEnter), or by an earlier setTrigger/resetTrigger/setBool.
class Animator : public Component {
  ENGINE_COMPONENT(Animator, Component)
  std::string graph;  // asset name of the state machine, read when first used
  // True: the clip's "" curves move and turn the object itself by their
  // change from frame to frame, in the object's own axes (a looping walk
  // keeps walking forward; scale is not applied). False: they are ignored
  // and only descendants move.
  bool applyRootMotion = false;

  Animator();
  ~Animator() override;
  void Start() override;
  void Update() override;

  // Unknown names, or a trigger used as a bool, are ignored with a warning
  // once; with no graph loaded everything is ignored (one warning per graph).
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // Name of the current state of layer 0; empty with no graph loaded.
  const std::string& currentStateName() const;
  bool isInState(std::string_view name) const { return currentStateName() == name; }

  // Behaviours are made by name from this registry when a graph is loaded.
  // Register them at start-up: a graph naming an unregistered behaviour is
  // refused.
  using BehaviourFactory = std::unique_ptr<StateMachineBehaviour> (*)();
  static void registerBehaviour(std::string name, BehaviourFactory factory);
  static bool hasBehaviour(std::string_view name);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
