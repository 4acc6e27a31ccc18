#pragma once
// Animator graph data (file format in anim.h), read once per world and
// shared, read-only, by every animator that names it. Names are resolved to
// indices here, so running a graph needs no string lookups.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadContext;

struct AnimatorGraph {
  struct Parameter {
    std::string name;
    bool isTrigger = false;
    bool defaultValue = false;  // bools only
  };
  struct Condition {
    int parameter;  // index into parameters
    bool value;     // the bool's required value; true for a trigger
  };
  struct Transition {
    static constexpr int kAny = -1;
    int from = kAny;  // state index, or kAny
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  // 0..1 of the source state's clip
    float fade = 0;                 // seconds of game time
  };
  struct State {
    std::string name;
    std::string clip;                // empty: no clip
    float speed = 1;                 // multiplies game time
    std::optional<bool> loop;        // absent: the clip's own wrap
    std::vector<std::string> behaviours;
  };

  std::string name;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int defaultState = 0;
  // Per state, the transitions to try, in order: "any" ones first, then the
  // state's own.
  std::vector<std::vector<int>> candidates;

  int findParameter(std::string_view name) const;
  int findState(std::string_view name) const;
};

// Builds a graph from its file's JSON; throws LoadError (file, JSON path,
// reason). Behaviour names must be registered with Animator::registerBehaviour.
AnimatorGraph parseGraph(std::string name, const nlohmann::json& doc, LoadContext& ctx);

}  // namespace engine
