/*
 * Turns a clip's JSON into an AnimationClip and evaluates its key lists at a given time. parseClip
 * reads the length first and passes it down, because the curve and event readers check their times
 * against it. A reader either returns a complete value or ends in ctx.fail, which does not return,
 * while the guards from ctx.at hold the JSON path for the message. Both sample functions lean on
 * what reading has established: lists are not empty and key times strictly increase. Rotation keys
 * also pass through withSlerp, so sampling them needs no acos.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_json.h"

namespace engine {
namespace {

using namespace anim_json;

// Index of the last key at or before `time`, for keys.size() >= 2 and time
// inside the keys.
template <class K> std::size_t keyBefore(const std::vector<K>& keys, float time) {
  // upper_bound finds the first key later than `time`, so the one before it is the answer: with
  // keys at 0, 1 and 2 and time 1 it finds index 2 and returns 1. Before the first key the
  // subtraction would wrap round, so both sample functions return early there.
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
  return static_cast<std::size_t>(after - keys.begin()) - 1;
}

// Below this angle between keys, lerp is exact to float precision.
constexpr float kSlerpMinAngle = 1e-3f;

// Works out each segment's slerp constants and stores them on the key that starts it. The last key
// starts no segment and keeps angle and invSin at 0; sample never interpolates from it.
std::vector<RotationKey> withSlerp(const std::vector<Key<Quat>>& keys) {
  std::vector<RotationKey> out;
  out.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    RotationKey k{keys[i].time, keys[i].value, keys[i].value};
    if (i + 1 < keys.size()) {
      k.next = keys[i + 1].value;
      float cosAngle = glm::dot(k.value, k.next);
      if (cosAngle < 0) {  // q and -q are the same rotation: take the shorter arc
        // Only this key's copy is negated. The following key keeps its own sign, so each segment
        // picks its arc independently.
        k.next = -k.next;
        cosAngle = -cosAngle;
      }
      // Rounding can lift the dot product of two equal unit quaternions just above 1, where acos
      // gives NaN.
      k.angle = std::acos(std::min(cosAngle, 1.0f));
      // The flip above keeps the angle within a quarter turn, so the sine comes near 0 only for
      // small angles. There 0 is stored as the mark that makes sample lerp.
      k.invSin = k.angle < kSlerpMinAngle ? 0.0f : 1.0f / std::sin(k.angle);
    }
    out.push_back(k);
  }
  return out;
}

// Both ends are allowed: a time of 0 or of exactly `length` passes.
void requireWithinClip(const char* what, float time, float length, LoadContext& ctx) {
  if (time < 0 || time > length)
    ctx.fail(std::string(what) + " time " + std::to_string(time) + " is outside the clip (0.." + std::to_string(length) + ")");
}

WrapMode readWrap(const json& value, LoadContext& ctx) {
  const std::string s = readString(value, ctx);
  if (s == "once") return WrapMode::Once;
  if (s == "loop") return WrapMode::Loop;
  if (s == "clamp") return WrapMode::Clamp;
  ctx.fail("expected \"once\", \"loop\" or \"clamp\", got \"" + s + "\"");
}

// [time, x, y, z]
template <class V, class Convert>
std::vector<Key<V>> readKeys(const json& value, float length, Convert convert, LoadContext& ctx) {
  // `convert` turns the three numbers into the stored type: unchanged for position and scale,
  // quatFromEuler for rotation.
  requireArray(value, ctx);
  if (value.empty()) ctx.fail("expected at least one key");
  std::vector<Key<V>> keys;
  keys.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto guard = ctx.at(i);
    const json& key = value[i];
    if (!key.is_array() || key.size() != 4) ctx.fail("expected a key [time, x, y, z]");
    float f[4];
    for (int c = 0; c < 4; ++c) {
      auto component = ctx.at(static_cast<std::size_t>(c));
      f[c] = readFloat(key[static_cast<std::size_t>(c)], ctx);
    }
    requireWithinClip("key", f[0], length, ctx);
    // Equal times are refused too, since sample divides by the gap between neighbouring keys.
    // Times 0, 0.5, 0.5 fail at the third key.
    if (!keys.empty() && f[0] <= keys.back().time) ctx.fail("key times must increase");
    keys.push_back({f[0], convert(Vec3(f[1], f[2], f[3]))});
  }
  return keys;
}

// An absent channel yields an empty list. A channel that is present but empty fails in readKeys,
// so empty always means absent to the callers.
template <class V, class Convert>
std::vector<Key<V>> readChannel(const json& node, std::string_view key, float length, Convert convert, LoadContext& ctx) {
  const json* value = find(node, key);
  if (!value) return {};
  auto guard = ctx.at(key);
  return readKeys<V>(*value, length, convert, ctx);
}

ChildCurves readCurves(const json& node, float length, LoadContext& ctx) {
  requireObject(node, "a curve", ctx);
  refuseUnknownMembers(node, {"path", "position", "rotation", "scale"}, ctx);
  ChildCurves curves;
  curves.path = readMember(node, "path", readString, ctx);
  auto same = [](const Vec3& v) { return v; };
  curves.position = readChannel<Vec3>(node, "position", length, same, ctx);
  // Only the orientation at each key survives the conversion, not the number of degrees turned.
  // Two keys 270 degrees apart about one axis therefore play as 90 degrees the other way.
  curves.rotation = withSlerp(readChannel<Quat>(node, "rotation", length, quatFromEuler, ctx));
  curves.scale = readChannel<Vec3>(node, "scale", length, same, ctx);
  if (curves.position.empty() && curves.rotation.empty() && curves.scale.empty())
    ctx.fail("a curve needs \"position\", \"rotation\" or \"scale\"");
  return curves;
}

// The elements of an array, each read at its own path by `readOne`, which
// gets the elements read before it to check the new one against.
template <class T, class ReadOne>
std::vector<T> readElements(const json& value, LoadContext& ctx, ReadOne readOne) {
  requireArray(value, ctx);
  std::vector<T> all;
  all.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto guard = ctx.at(i);
    // readOne returns before push_back changes the list, so its reference to the earlier elements
    // holds throughout the call.
    all.push_back(readOne(value[i], all));
  }
  return all;
}

// Refuses a second set of curves for a path, because both would write to the same object when the
// clip is applied.
std::vector<ChildCurves> readAllCurves(const json& value, float length, LoadContext& ctx) {
  return readElements<ChildCurves>(value, ctx, [&](const json& node, const std::vector<ChildCurves>& earlier) {
    ChildCurves curves = readCurves(node, length, ctx);
    for (const auto& e : earlier)
      if (e.path == curves.path) ctx.fail("path \"" + curves.path + "\" has curves twice");
    return curves;
  });
}

ClipEvent readEvent(const json& node, float length, LoadContext& ctx) {
  requireObject(node, "an event", ctx);
  refuseUnknownMembers(node, {"time", "function"}, ctx);
  ClipEvent event{readMember(node, "time", readFloat, ctx), readMember(node, "function", readNonEmptyString, ctx)};
  // The range check comes after the member was read, so its path is entered again to place the
  // error at "time".
  auto guard = ctx.at("time");
  requireWithinClip("event", event.time, length, ctx);
  return event;
}

std::vector<ClipEvent> readEvents(const json& value, float length, LoadContext& ctx) {
  return readElements<ClipEvent>(value, ctx, [&](const json& node, const std::vector<ClipEvent>& earlier) {
    ClipEvent event = readEvent(node, length, ctx);
    // Equal times are fine here, unlike for keys, because nothing divides by the gap. The order
    // lets playback walk the list from either end.
    if (!earlier.empty() && event.time < earlier.back().time) ctx.fail("event times must not decrease");
    return event;
  });
}

}  // namespace

// A single key is always answered by one of the two early returns, so keyBefore sees at least two.
// Between keys at 1 and 3, time 1.5 gives a mix factor of 0.25.
Vec3 sample(const std::vector<Key<Vec3>>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const std::size_t i = keyBefore(keys, time);
  const Key<Vec3>& a = keys[i];
  const Key<Vec3>& b = keys[i + 1];
  return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

Quat sample(const std::vector<RotationKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const std::size_t i = keyBefore(keys, time);
  const RotationKey& k = keys[i];
  const float f = (time - k.time) / (keys[i + 1].time - k.time);
  // A weighted sum of two unit quaternions is slightly shorter than 1, hence the normalize.
  if (k.invSin == 0) return glm::normalize(k.value * (1 - f) + k.next * f);
  // At f = 0 the weights are 1 and 0, at f = 1 they are 0 and 1. The result may be the negated
  // form of the next key, which is the same rotation.
  return (k.value * std::sin((1 - f) * k.angle) + k.next * std::sin(f * k.angle)) * k.invSin;
}

AnimationClip parseClip(std::string name, const json& doc, LoadContext& ctx) {
  requireObject(doc, "a clip", ctx);
  refuseUnknownMembers(doc, {"length", "wrap", "curves", "events"}, ctx);
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = readMember(doc, "length", readFloat, ctx);
  // Looping playback divides by the length and takes fmod by it, so it must be above 0.
  if (clip.length <= 0) {
    auto guard = ctx.at("length");
    ctx.fail("a clip lasts more than 0 seconds");
  }
  clip.wrap = readOptional(doc, "wrap", WrapMode::Once, readWrap, ctx);
  const float length = clip.length;
  clip.curves = readMember(doc, "curves", [length](const json& v, LoadContext& c) { return readAllCurves(v, length, c); }, ctx);
  clip.events = readOptional(doc, "events", std::vector<ClipEvent>{},
                             [length](const json& v, LoadContext& c) { return readEvents(v, length, c); }, ctx);
  return clip;
}

}  // namespace engine
