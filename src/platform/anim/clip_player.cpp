#include <algorithm>

#include "platform/anim/anim.h"
#include "platform/anim/assets.h"
#include "platform/anim/playback.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"

namespace engine {

ENGINE_REFLECT(ClipPlayer) {
  r.field("clips", &ClipPlayer::clips);
  r.field("defaultClip", &ClipPlayer::defaultClip);
  r.field("playAutomatically", &ClipPlayer::playAutomatically);
  r.check([](const ClipPlayer& player, LoadContext& ctx) {
    for (std::size_t i = 0; i < player.clips.size(); ++i) {
      auto guard = ctx.at("clips");
      auto element = ctx.at(i);
      requireClip(player.clips[i], ctx);
    }
    if (!player.defaultClip.empty()) {
      auto guard = ctx.at("defaultClip");
      requireClip(player.defaultClip, ctx);
    }
  });
}

namespace {

// One clip a player knows. Its playback is bound to the player's object the
// first time the clip plays, and kept.
struct ClipSlot {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: the file was missing or refused
  ClipPlayback playback;
  float speed = 1;
};

const std::string kNoClip;

}  // namespace

struct ClipPlayer::State {
  bool built = false;
  std::vector<ClipSlot> slots;  // never resized once built: `current` points into it
  ClipSlot* current = nullptr;
  bool playing = false;
  Fade fade;  // of the current clip

  // The slot of a listed clip; the list is read on the first call.
  ClipSlot* known(const ClipPlayer& player, std::string_view name) {
    if (!built) build(player);
    for (ClipSlot& s : slots)
      if (s.name == name) return &s;
    return nullptr;
  }

  // The slot of a clip that can play now, bound to the player's object;
  // null (with a warning once) when there is none.
  ClipSlot* playable(const ClipPlayer& player, std::string_view name) {
    ClipSlot* slot = known(player, name);
    if (!slot) {
      log::warningOnce("clip-player-unknown:" + std::string(name), "ClipPlayer on \"", player.gameObject().name(),
                       "\" has no clip \"", name, "\"; add it to its clips");
      return nullptr;
    }
    if (!slot->clip) {
      log::warningOnce("clip-player-missing:" + std::string(name), "ClipPlayer on \"", player.gameObject().name(),
                       "\" cannot play \"", name, "\": the clip could not be loaded");
      return nullptr;
    }
    if (!slot->playback.isBound()) slot->playback.bind(slot->clip, player.gameObject());
    return slot;
  }

  void startFromBeginning(ClipSlot& slot) {
    slot.playback.rewind(slot.clip->wrap, slot.speed);
    current = &slot;
    playing = true;
  }

 private:
  void build(const ClipPlayer& player) {
    built = true;
    auto& assets = player.world().service<AnimationAssets>();
    auto add = [&](const std::string& name) {
      if (name.empty() || std::any_of(slots.begin(), slots.end(), [&](const ClipSlot& s) { return s.name == name; }))
        return;
      slots.push_back(ClipSlot{name, assets.clip(name), {}, 1});
    };
    for (const std::string& name : player.clips) add(name);
    add(player.defaultClip);
  }
};

ClipPlayer::ClipPlayer() : state_(std::make_unique<State>()) {}
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::Start() {
  if (playAutomatically && !defaultClip.empty() && !state_->current) play(defaultClip);
}

void ClipPlayer::Update() {
  State& s = *state_;
  if (!s.playing) return;
  ClipSlot& slot = *s.current;
  const float dt = Time::deltaTime();
  slot.playback.advance(dt * slot.speed);
  const float weight = s.fade.advance(dt);
  const bool ended = slot.playback.reachedEnd();
  // A once clip ends on its last pose, even in the middle of a fade.
  slot.playback.apply(ended ? 1.0f : weight, ClipPlayback::Root::Absolute);
  if (ended) stop();
  // Last: an event may start another clip on this player.
  slot.playback.sendPassedEvents(gameObject());
}

bool ClipPlayer::play(std::string_view clip) {
  State& s = *state_;
  ClipSlot* slot = s.playable(*this, clip);
  if (!slot) return false;
  if (!(slot == s.current && s.playing)) s.startFromBeginning(*slot);
  s.fade.finish();
  return true;
}

bool ClipPlayer::crossFade(std::string_view clip, float fadeLength) {
  if (fadeLength <= 0) return play(clip);
  State& s = *state_;
  ClipSlot* slot = s.playable(*this, clip);
  if (!slot) return false;
  if (slot == s.current && s.playing) return true;
  slot->playback.holdCurrentPose();
  s.startFromBeginning(*slot);
  s.fade.start(fadeLength);
  return true;
}

void ClipPlayer::stop() {
  state_->playing = false;
  state_->fade.finish();
}

void ClipPlayer::setSpeed(std::string_view clip, float speed) {
  if (ClipSlot* slot = state_->known(*this, clip)) {
    slot->speed = speed;
    return;
  }
  log::warningOnce("clip-player-speed:" + std::string(clip), "ClipPlayer on \"", gameObject().name(),
                   "\" has no clip \"", clip, "\" to set the speed of");
}

float ClipPlayer::speed(std::string_view clip) const {
  const ClipSlot* slot = state_->known(*this, clip);
  return slot ? slot->speed : 1.0f;
}

bool ClipPlayer::isPlaying(std::string_view clip) const { return state_->playing && state_->current->name == clip; }
bool ClipPlayer::isPlaying() const { return state_->playing; }
const std::string& ClipPlayer::currentClip() const { return state_->playing ? state_->current->name : kNoClip; }
bool ClipPlayer::hasClip(std::string_view clip) const { return state_->known(*this, clip) != nullptr; }

}  // namespace engine
