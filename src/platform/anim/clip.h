#pragma once
// Clip data (file format in anim.h): keyframed local transforms per child
// path. Read once per world and shared, read-only, by every player.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"

namespace engine {

class LoadContext;

enum class WrapMode {
  Once,   // plays to the end, then stops
  Loop,   // starts over at the end
  Clamp,  // holds the last pose and keeps playing
};

template <class V> struct Key {
  float time;  // seconds from the start of the clip
  V value;
};

// A rotation key, with the slerp towards the next key worked out once.
struct RotationKey {
  float time;          // seconds from the start of the clip
  Quat value;
  Quat next;           // the next key's value, on the shorter arc from this one
  float angle = 0;     // radians between value and next as 4D unit vectors
  float invSin = 0;    // 1 / sin(angle); 0 when the keys are too close: lerp instead
};

// The curves of one object the clip moves; an empty channel is not animated.
struct ChildCurves {
  std::string path;  // "" the player's own object, "Arm/Hand" a descendant
  std::vector<Key<Vec3>> position;
  std::vector<RotationKey> rotation;
  std::vector<Key<Vec3>> scale;
};

// A named operation the clip calls on the components of the object that
// plays it, when its play head passes `time`.
struct ClipEvent {
  float time;            // seconds from the start of the clip, 0..length
  std::string function;  // the operation's name in the components' tables
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds, > 0
  WrapMode wrap = WrapMode::Once;
  std::vector<ChildCurves> curves;
  std::vector<ClipEvent> events;  // by time, earliest first
};

// The value at `time` (seconds, clamped to the keys); `keys` is not empty.
Vec3 sample(const std::vector<Key<Vec3>>& keys, float time);
Quat sample(const std::vector<RotationKey>& keys, float time);

// Builds a clip from its file's JSON; throws LoadError (file, JSON path, reason).
AnimationClip parseClip(std::string name, const nlohmann::json& doc, LoadContext& ctx);

}  // namespace engine
