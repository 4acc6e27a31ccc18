#pragma once
// One clip bound to the objects it moves under a root object, with its play
// head: the sampling and blending that the clip player and the animator
// share. Binding resolves the clip's paths once; advancing and applying do
// no string lookups and no allocation.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;

// The weight of a pose fading in over game time, 0 -> 1.
class Fade {
 public:
  void start(float seconds) {
    length_ = seconds;
    elapsed_ = 0;
  }
  void finish() { length_ = 0; }
  // Advances the fade by `seconds` and returns the weight 0..1 of the pose
  // fading in (1 once it is over, or with no fade).
  float advance(float seconds) {
    if (elapsed_ >= length_) return 1;
    elapsed_ += seconds;
    return std::min(1.0f, elapsed_ / length_);
  }

 private:
  float length_ = 0;  // seconds
  float elapsed_ = 0;
};

class ClipPlayback {
 public:
  // Resolves every curve path of `clip` under `root` ("" is `root` itself).
  // A path that names no object is skipped, with a warning once per clip
  // and path.
  void bind(std::shared_ptr<const AnimationClip> clip, GameObject& root);
  bool isBound() const { return clip_ != nullptr; }

  // Puts the play head at the start, or at the end when `speed` < 0.
  void rewind(WrapMode wrap, float speed);
  // Moves the play head by `clipSeconds` (speed applied; negative: backwards).
  void advance(float clipSeconds);
  // Calls the clip's events that the last advance() passed on the
  // components of `receiver`, in the order the play head met them; an event
  // at the very point a play starts from fires on its first advance, and a
  // loop fires its events on every pass.
  void sendPassedEvents(const GameObject& receiver) const;
  // Clip seconds played since rewind, signed and not wrapped (a loop keeps
  // counting); once and clamp clips stop at 0 and at the length.
  double elapsed() const { return elapsed_; }
  float length() const { return clip_->length; }
  // A once clip that has played to its end (to its start, backwards).
  bool reachedEnd() const;

  // Remembers the present local transforms of the bound objects: the pose
  // a following apply() fades from.
  void holdCurrentPose();
  enum class Root {
    Absolute,  // the root's curves set its local transform
    Skip,      // the root is not touched (animators: see moveRoot)
  };
  // Writes the pose at the play head; `weight` 0..1 mixes it with the held
  // pose (1: the clip alone). Objects destroyed since binding are skipped.
  void apply(float weight, Root root);
  // Moves and turns the root by the change of its position and rotation
  // curves between two elapsed times, in the root's own axes, across loops.
  void moveRoot(double fromElapsed, double toElapsed);

 private:
  struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  struct Target {
    Ref<GameObject> object;
    const ChildCurves* curves;
    Pose held;
  };

  float clipTime() const;  // the play head within 0..length
  void moveRootWithinLoop(float from, float to);

  std::shared_ptr<const AnimationClip> clip_;
  std::vector<Target> targets_;
  int rootTarget_ = -1;  // index into targets_ of the "" curves, -1 when none
  WrapMode wrap_ = WrapMode::Once;
  double elapsed_ = 0;
  float lastStep_ = 0;
  double stepFrom_ = 0;         // elapsed before the last advance
  bool atStart_ = false;        // rewound, not advanced since
  bool stepFromStart_ = false;  // the last advance was the first since rewind
};

}  // namespace engine
