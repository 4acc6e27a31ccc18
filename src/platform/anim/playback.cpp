/*
 * Plays one clip on the objects under a root: bind() finds the targets, rewind() places the play
 * head, and advance() moves it and records the step. apply(), moveRoot() and sendPassedEvents()
 * then turn the result into poses, root motion and calls. bind() must come before rewind() and
 * advance(), which read the clip's length. For a loop the elapsed time is never wrapped:
 * clipTime() folds it for sampling, while events and root motion use the unfolded range to tell
 * the passes apart. A blended apply() mixes with whatever holdCurrentPose() last stored.
 */
#include "platform/anim/playback.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace engine {
namespace {

// A frame that spans more loops than this (a tiny clip at a huge speed) only
// moves the root, and calls the events, this many times over.
constexpr int kMaxRootLoopsPerFrame = 16;

// Calls one event on the receiver's components; a clip naming an operation
// none of them has is told once, not every pass.
void callEvent(const GameObject& receiver, const AnimationClip& clip, const ClipEvent& event) {
  const auto& components = receiver.components();
  const bool received = std::any_of(components.begin(), components.end(),
                                    [&](const auto& c) { return c->type().findOperation(event.function) != nullptr; });
  if (!received) {
    log::warningOnce("anim-event:" + clip.name + ":" + event.function, "clip \"", clip.name, "\" calls \"",
                     event.function, "\", which no component of \"", receiver.name(), "\" has");
    return;
  }
  receiver.sendMessage(event.function, {}, SendOptions::DontRequireReceiver);
}

// sample() needs at least one key, so an empty channel takes the fallback instead.
template <class Keys, class V> V sampleOr(const Keys& keys, float time, const V& fallback) {
  return keys.empty() ? fallback : sample(keys, time);
}

}  // namespace

// Each target points into the clip's curves; holding the shared clip in clip_ keeps those pointers
// valid.
void ClipPlayback::bind(std::shared_ptr<const AnimationClip> clip, GameObject& root) {
  clip_ = std::move(clip);
  targets_.clear();
  rootTarget_ = -1;
  targets_.reserve(clip_->curves.size());
  for (const ChildCurves& curves : clip_->curves) {
    GameObject* object = &root;
    if (!curves.path.empty()) {
      Transform* found = root.transform().find(curves.path);
      if (!found) {
        log::warningOnce("anim-path:" + clip_->name + ":" + curves.path, "clip \"", clip_->name,
                         "\": no object at path \"", curves.path, "\" under \"", root.name(),
                         "\"; its curves are skipped");
        continue;
      }
      object = &found->gameObject();
    }
    // The index is taken from targets_, not from the curves, because skipped paths get no target.
    // If the first curve's object is missing and the second is the root's, rootTarget_ is 0.
    if (curves.path.empty()) rootTarget_ = static_cast<int>(targets_.size());
    targets_.push_back(Target{Ref<GameObject>(object), &curves, {}});
  }
}

// Only the sign of `speed` matters here. Clearing lastStep_ keeps reachedEnd() false until the
// head has moved, even when a backwards play starts at the length.
void ClipPlayback::rewind(WrapMode wrap, float speed) {
  wrap_ = wrap;
  elapsed_ = speed < 0 ? clip_->length : 0;
  lastStep_ = 0;
  stepFrom_ = elapsed_;
  atStart_ = true;
}

void ClipPlayback::advance(float clipSeconds) {
  // The old position and the start flag are saved before they change, since sendPassedEvents()
  // needs the step as it was.
  stepFrom_ = elapsed_;
  stepFromStart_ = atStart_;
  atStart_ = false;
  elapsed_ += clipSeconds;
  lastStep_ = clipSeconds;
  // lastStep_ keeps the step as requested, so its direction is still known when the clamp stops
  // the head.
  if (wrap_ != WrapMode::Loop) elapsed_ = std::clamp(elapsed_, 0.0, static_cast<double>(clip_->length));
}

void ClipPlayback::sendPassedEvents(const GameObject& receiver) const {
  if (!clip_ || clip_->events.empty()) return;
  const bool forward = elapsed_ >= stepFrom_;
  // These copies keep the range fixed even if a called operation restarts this playback.
  const double from = stepFrom_, to = elapsed_;
  // The step leaves out its starting point and includes its end, so an event on the border of two
  // steps fires once: for 0.5 in the steps 0.2 to 0.5 and 0.5 to 0.8, in the first. The first step
  // after a rewind also includes its starting point.
  auto passed = [&](double at) {
    if (at == from) return stepFromStart_;
    return forward ? at > from && at <= to : at < from && at >= to;
  };
  const double length = clip_->length;
  // Only a loop passes its events more than once; every pass is a copy of the clip at k x length.
  int firstPass = 0, lastPass = 0;
  if (wrap_ == WrapMode::Loop) {
    // With length 2, a step from 3.5 to 6.5 covers passes 1 to 3. An event at 0.5 then falls at
    // 2.5, 4.5 and 6.5, and the last two fire.
    firstPass = static_cast<int>(std::floor(std::min(from, to) / length));
    lastPass = std::min(static_cast<int>(std::floor(std::max(from, to) / length)), firstPass + kMaxRootLoopsPerFrame);
  }
  const auto& events = clip_->events;
  for (int step = 0; step <= lastPass - firstPass; ++step) {
    // Backwards, both the passes and the events within them are walked from the end, to match the
    // order in which the head meets them.
    const int pass = forward ? firstPass + step : lastPass - step;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const ClipEvent& event = events[forward ? i : events.size() - 1 - i];
      if (passed(pass * length + event.time)) callEvent(receiver, *clip_, event);
    }
  }
}

// The direction is needed because a position alone is ambiguous: 0 is the start of a forward play
// and the end of a backwards one. A step of 0 never ends a clip.
bool ClipPlayback::reachedEnd() const {
  if (wrap_ != WrapMode::Once) return false;
  return (lastStep_ > 0 && elapsed_ >= clip_->length) || (lastStep_ < 0 && elapsed_ <= 0);
}

float ClipPlayback::clipTime() const {
  if (wrap_ != WrapMode::Loop) return static_cast<float>(elapsed_);
  const double length = clip_->length;
  double t = std::fmod(elapsed_, length);
  // fmod keeps the sign of the elapsed time: with length 2, -0.5 stays -0.5 and becomes 1.5 here.
  // An exact multiple of the length gives 0, the first pose.
  if (t < 0) t += length;
  return static_cast<float>(t);
}

void ClipPlayback::holdCurrentPose() {
  for (Target& target : targets_) {
    GameObject* object = target.object.get();
    if (!object) continue;
    const Transform& t = object->transform();
    target.held = Pose{t.localPosition(), t.localRotation(), t.localScale()};
  }
}

void ClipPlayback::apply(float weight, Root root) {
  if (targets_.empty()) return;  // a clip of nothing this object has
  const float time = clipTime();
  // At full weight the held pose is not read, so holdCurrentPose() is needed only before a fade.
  const bool blending = weight < 1;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    if (root == Root::Skip && static_cast<int>(i) == rootTarget_) continue;
    const Target& target = targets_[i];
    GameObject* object = target.object.get();
    if (!object) continue;
    Transform& t = object->transform();
    const ChildCurves& c = *target.curves;
    // A channel without keys is left as it is on the object, not reset.
    if (!c.position.empty()) {
      const Vec3 p = sample(c.position, time);
      t.setLocalPosition(blending ? glm::mix(target.held.position, p, weight) : p);
    }
    if (!c.rotation.empty()) {
      const Quat q = sample(c.rotation, time);
      t.setLocalRotation(blending ? glm::slerp(target.held.rotation, q, weight) : q);
    }
    if (!c.scale.empty()) {
      const Vec3 s = sample(c.scale, time);
      t.setLocalScale(blending ? glm::mix(target.held.scale, s, weight) : s);
    }
  }
}

void ClipPlayback::moveRoot(double fromElapsed, double toElapsed) {
  if (rootTarget_ < 0 || fromElapsed == toElapsed) return;
  if (wrap_ != WrapMode::Loop) {
    moveRootWithinLoop(static_cast<float>(fromElapsed), static_cast<float>(toElapsed));
    return;
  }
  // Split the step at loop boundaries so each piece lies inside one loop.
  const double length = clip_->length;
  const bool forward = toElapsed > fromElapsed;
  double at = fromElapsed;
  // With length 2, a step from 3.5 to 4.5 becomes the pieces 1.5 to 2 and 0 to 0.5. Ending a piece
  // at 2 rather than 0 keeps the jump back to the first pose out of the motion. `next` takes the
  // exact value of toElapsed on the last piece, so the comparison ends the loop.
  for (int piece = 0; piece <= kMaxRootLoopsPerFrame && at != toElapsed; ++piece) {
    double loopStart = std::floor(at / length) * length;
    if (!forward && at == loopStart) loopStart -= length;  // at a boundary, backwards is the previous loop
    const double next = forward ? std::min(toElapsed, loopStart + length) : std::max(toElapsed, loopStart);
    moveRootWithinLoop(static_cast<float>(at - loopStart), static_cast<float>(next - loopStart));
    at = next;
  }
}

void ClipPlayback::moveRootWithinLoop(float from, float to) {
  const Target& target = targets_[static_cast<std::size_t>(rootTarget_)];
  GameObject* object = target.object.get();
  if (!object) return;
  const ChildCurves& c = *target.curves;
  const Quat identity{1, 0, 0, 0};
  const Vec3 zero{0};
  // With a constant fallback both ends are equal, so a missing channel adds no movement or no
  // turn.
  const Quat fromRotation = sampleOr(c.rotation, from, identity);
  const Quat toRotation = sampleOr(c.rotation, to, identity);
  // The clip's motion seen from the root's own axes at the start of the piece.
  const Quat undo = glm::inverse(fromRotation);
  const Vec3 localMove = undo * (sampleOr(c.position, to, zero) - sampleOr(c.position, from, zero));
  Transform& t = object->transform();
  // Position comes first: localMove is measured in the axes at the start of the piece, so turning
  // the object before this would send it the wrong way.
  t.setLocalPosition(t.localPosition() + t.localRotation() * localMove);
  // undo * toRotation is the turn made within the piece; multiplying on the right applies it about
  // the object's own axes.
  t.setLocalRotation(t.localRotation() * (undo * toRotation));
}

}  // namespace engine
