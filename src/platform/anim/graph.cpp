/*
 * Turns an animator graph's JSON into an AnimatorGraph whose transitions and conditions refer to
 * states and parameters by index. The order in parseGraph matters: parameters and states are read
 * and checked for duplicate names before transitions, which look names up in the lists already
 * stored. The candidate lists come last, since they are built from the finished states and
 * transitions. The indices are positions in those lists, so reordering or removing an element
 * afterwards would break them. The graph is a local value until it is returned, so a failure
 * leaves no half-built graph behind.
 */
#include "platform/anim/graph.h"

#include "platform/anim/anim.h"
#include "platform/anim/anim_json.h"

namespace engine {
namespace {

using namespace anim_json;
using Graph = AnimatorGraph;

Graph::Parameter readParameter(const json& node, LoadContext& ctx) {
  requireObject(node, "a parameter", ctx);
  refuseUnknownMembers(node, {"name", "type", "default"}, ctx);
  Graph::Parameter p;
  p.name = readMember(node, "name", readNonEmptyString, ctx);
  const std::string type = readMember(node, "type", readString, ctx);
  if (type != "trigger" && type != "bool") {
    auto guard = ctx.at("type");
    ctx.fail("expected \"trigger\" or \"bool\", got \"" + type + "\"");
  }
  p.isTrigger = type == "trigger";
  // The mere presence of "default" is refused for a trigger, even when it is false. The optional
  // read below therefore gives a trigger false.
  if (p.isTrigger && find(node, "default")) {
    auto guard = ctx.at("default");
    ctx.fail("a trigger has no default");
  }
  p.defaultValue = readOptional(node, "default", false, readBool, ctx);
  return p;
}

std::vector<std::string> readBehaviours(const json& value, LoadContext& ctx) {
  requireArray(value, ctx);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto guard = ctx.at(i);
    std::string name = readNonEmptyString(value[i], ctx);
    // The name is checked while the graph is parsed, so a behaviour has to be registered before
    // any graph that uses it is read.
    if (!Animator::hasBehaviour(name)) ctx.fail("no state behaviour is registered as \"" + name + "\"");
    names.push_back(std::move(name));
  }
  return names;
}

Graph::State readState(const json& node, LoadContext& ctx) {
  requireObject(node, "a state", ctx);
  refuseUnknownMembers(node, {"name", "clip", "speed", "loop", "behaviours"}, ctx);
  Graph::State s;
  s.name = readMember(node, "name", readNonEmptyString, ctx);
  s.clip = readOptional(node, "clip", std::string(), readString, ctx);
  s.speed = readOptional(node, "speed", 1.0f, readFloat, ctx);
  // Assigned only when present, so that absent stays distinct from false. An explicit false
  // overrides the clip's own wrap, and an empty optional leaves it alone.
  if (find(node, "loop")) s.loop = readMember(node, "loop", readBool, ctx);
  s.behaviours = readOptional(node, "behaviours", std::vector<std::string>(), readBehaviours, ctx);
  return s;
}

// Turns the -1 of a failed lookup into an error, so an index stored in the graph always names an
// existing state. The caller opens the path guard for the member that held the name.
int requireState(const Graph& g, const std::string& name, LoadContext& ctx) {
  const int index = g.findState(name);
  if (index < 0) ctx.fail("no state named \"" + name + "\"");
  return index;
}

// `trigger` is the kind the caller expects. The index is checked before it is used as a subscript,
// and a parameter of the other kind is an error even though its name exists.
int requireParameter(const Graph& g, const std::string& name, bool trigger, LoadContext& ctx) {
  const int index = g.findParameter(name);
  if (index < 0) ctx.fail("no parameter named \"" + name + "\"");
  if (g.parameters[static_cast<std::size_t>(index)].isTrigger != trigger)
    ctx.fail("parameter \"" + name + "\" is not a " + (trigger ? "trigger" : "bool"));
  return index;
}

// { "trigger": name } or { "bool": name, "value": true/false }
Graph::Condition readCondition(const Graph& g, const json& node, LoadContext& ctx) {
  requireObject(node, "a condition", ctx);
  // "trigger" picks the form first. After that "value" and "bool" count as unknown members, so a
  // condition naming both kinds is refused.
  if (find(node, "trigger")) {
    refuseUnknownMembers(node, {"trigger"}, ctx);
    auto guard = ctx.at("trigger");
    return {requireParameter(g, readString(node["trigger"], ctx), true, ctx), true};
  }
  if (!find(node, "bool")) ctx.fail("a condition names a \"trigger\" or a \"bool\"");
  refuseUnknownMembers(node, {"bool", "value"}, ctx);
  // The required value has no default: a bool condition must say whether it waits for true or
  // false.
  const bool value = readMember(node, "value", readBool, ctx);
  auto guard = ctx.at("bool");
  return {requireParameter(g, readString(node["bool"], ctx), false, ctx), value};
}

Graph::Transition readTransition(const Graph& g, const json& node, LoadContext& ctx) {
  requireObject(node, "a transition", ctx);
  refuseUnknownMembers(node, {"from", "to", "conditions", "exitTime", "fade"}, ctx);
  Graph::Transition t;
  const std::string from = readMember(node, "from", readString, ctx);
  // "any" is taken before state names are looked up and leaves `from` at kAny.
  if (from != "any") {
    auto guard = ctx.at("from");
    t.from = requireState(g, from, ctx);
  }
  {
    const std::string to = readMember(node, "to", readString, ctx);
    auto guard = ctx.at("to");
    t.to = requireState(g, to, ctx);
  }
  if (const json* conditions = find(node, "conditions")) {
    auto guard = ctx.at("conditions");
    requireArray(*conditions, ctx);
    for (std::size_t i = 0; i < conditions->size(); ++i) {
      auto element = ctx.at(i);
      t.conditions.push_back(readCondition(g, (*conditions)[i], ctx));
    }
  }
  if (find(node, "exitTime")) {
    auto guard = ctx.at("exitTime");
    const float exitTime = readFloat(node["exitTime"], ctx);
    // Both ends are valid, 0 and 1 included.
    if (exitTime < 0 || exitTime > 1) ctx.fail("an exit time is a fraction of the clip, 0..1");
    t.exitTime = exitTime;
  }
  t.fade = readOptional(node, "fade", 0.0f, readFloat, ctx);
  if (t.fade < 0) {
    auto guard = ctx.at("fade");
    ctx.fail("a fade lasts 0 seconds or more");
  }
  // Checked last because it needs both parts. An empty "conditions" array counts the same as an
  // absent one, so it too needs an exit time.
  if (t.conditions.empty() && !t.exitTime) ctx.fail("a transition needs a condition or an exit time");
  return t;
}

// Reads the array under `key` in file order, so an element's position in the result equals its
// position in the JSON. A missing key fails when `required` is set and gives an empty list
// otherwise.
template <class Item, class Read>
std::vector<Item> readList(const json& doc, std::string_view key, bool required, Read read, LoadContext& ctx) {
  const json* value = required ? &require(doc, key, ctx) : find(doc, key);
  std::vector<Item> items;
  if (!value) return items;
  auto guard = ctx.at(key);
  requireArray(*value, ctx);
  for (std::size_t i = 0; i < value->size(); ++i) {
    auto element = ctx.at(i);
    items.push_back(read((*value)[i], ctx));
  }
  return items;
}

// Duplicate names would make lookups by name ambiguous.
template <class Item> void refuseDuplicateNames(const std::vector<Item>& items, std::string_view key, LoadContext& ctx) {
  // Each item is compared with those before it, so the error points at the later of the pair:
  // names A, B, A fail at element 2.
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (items[i].name == items[j].name) {
        auto list = ctx.at(key);
        auto element = ctx.at(i);
        ctx.fail("the name \"" + items[i].name + "\" is used twice");
      }
}

// Stores transition indices per state, keeping file order within each group. With transitions 0: 0
// to 1, 1: any to 1 and 2: any to 0, state 0 gets {1, 0} and state 1 gets {2}.
void buildCandidates(Graph& g) {
  g.candidates.assign(g.states.size(), {});
  for (std::size_t s = 0; s < g.states.size(); ++s) {
    // An "any" transition is left out for the state it leads to, or that state could keep
    // re-entering itself. A transition that names the same state as both source and target is kept
    // below.
    for (std::size_t t = 0; t < g.transitions.size(); ++t)
      if (g.transitions[t].from == Graph::Transition::kAny && g.transitions[t].to != static_cast<int>(s))
        g.candidates[s].push_back(static_cast<int>(t));
    for (std::size_t t = 0; t < g.transitions.size(); ++t)
      if (g.transitions[t].from == static_cast<int>(s)) g.candidates[s].push_back(static_cast<int>(t));
  }
}

}  // namespace

int AnimatorGraph::findParameter(std::string_view wanted) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == wanted) return static_cast<int>(i);
  return -1;
}

// The -1 for "not found" equals Transition::kAny, so a result must be checked before it is stored
// as a source. requireState does that.
int AnimatorGraph::findState(std::string_view wanted) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == wanted) return static_cast<int>(i);
  return -1;
}

AnimatorGraph parseGraph(std::string name, const json& doc, LoadContext& ctx) {
  requireObject(doc, "an animator graph", ctx);
  refuseUnknownMembers(doc, {"parameters", "defaultState", "states", "transitions"}, ctx);
  Graph g;
  g.name = std::move(name);
  g.parameters = readList<Graph::Parameter>(doc, "parameters", false, readParameter, ctx);
  refuseDuplicateNames(g.parameters, "parameters", ctx);
  g.states = readList<Graph::State>(doc, "states", true, readState, ctx);
  // defaultState stays 0, the first state in the file, unless the JSON names another, so index 0
  // has to exist.
  if (g.states.empty()) {
    auto guard = ctx.at("states");
    ctx.fail("a graph needs at least one state");
  }
  refuseDuplicateNames(g.states, "states", ctx);
  if (find(doc, "defaultState")) {
    auto guard = ctx.at("defaultState");
    g.defaultState = requireState(g, readString(doc["defaultState"], ctx), ctx);
  }
  // The lambda reads `g` while the new list is still separate from it. Only the states and
  // parameters stored above are looked up.
  g.transitions = readList<Graph::Transition>(
      doc, "transitions", false, [&g](const json& node, LoadContext& c) { return readTransition(g, node, c); }, ctx);
  buildCandidates(g);
  return g;
}

}  // namespace engine
