/*
 * Keeps a list of video placements filled, plays one video at a time and reports how each showing
 * ended. A fill makes a placement ready, show uses it up and posts a timed end, and that end
 * clears playing_, asks for the next fill and then calls the result callback. Posted work carries
 * a ticket number instead of a pointer, so an end that arrives after its showing is over does
 * nothing.
 */
#include <algorithm>

#include "platform/ads/ads_core.h"
#include "platform/log/log.h"

namespace engine::ads {

bool VideoAds::isSupported() const { return core_.settings.videoSupported; }

void VideoAds::initialize(std::string_view gameId, bool testMode) {
  if (!isSupported()) {
    log::warning("ads: video ads are not supported on this device: not initialised");
    return;
  }
  if (gameId.empty()) {
    log::warning("ads: video ads need a game id: not initialised");
    return;
  }
  // Repeating the same id and mode keeps the placements and their fills; a change in either
  // rebuilds the list from the settings.
  if (gameId == gameId_ && testMode == testMode_) return;
  gameId_ = gameId;
  testMode_ = testMode;
  placements_.clear();
  for (const auto& config : core_.settings.videoPlacements) placements_.push_back({config});
  for (auto& placement : placements_) refill(placement);
}

VideoAds::Placement* VideoAds::find(std::string_view placementId) {
  auto it = std::find_if(placements_.begin(), placements_.end(),
                         [&](const Placement& p) { return p.config.id == placementId; });
  return it == placements_.end() ? nullptr : &*it;
}

const VideoAds::Placement* VideoAds::find(std::string_view placementId) const {
  return const_cast<VideoAds*>(this)->find(placementId);
}

void VideoAds::refill(Placement& placement) {
  placement.ready = false;
  const std::uint64_t ticket = ++placement.fillTicket;
  // The callback looks the placement up by id, because initialize clears the vector and would
  // leave a captured reference dangling.
  const std::string id = placement.config.id;
  core_.requestFill(id, [this, id, ticket](const std::optional<std::string>& failure) {
    Placement* p = find(id);
    // An answer counts only for the latest request: with fillTicket at 3, the answer to ticket 2
    // stops here.
    if (!p || p->fillTicket != ticket) return;
    if (!failure) {
      p->ready = true;
      return;
    }
    // The network keeps trying, as a real one does; the player just waits.
    log::debug("ads: video placement '", id, "' did not fill (", *failure, "): trying again");
    refill(*p);
  });
}

bool VideoAds::isReady() const { return isReady(core_.settings.defaultVideoPlacement); }

bool VideoAds::isReady(std::string_view placementId) const {
  // An empty id is never looked up, so an empty default placement reads as not ready.
  const Placement* placement = placementId.empty() ? nullptr : find(placementId);
  return placement && placement->ready;
}

void VideoAds::show() { show(core_.settings.defaultVideoPlacement); }

void VideoAds::show(std::string_view placementId, ShowOptions options) {
  if (isShowing()) return fail(std::move(options), "a video is already showing");
  if (!isReady(placementId)) return fail(std::move(options), log::cat("placement '", placementId, "' is not ready"));
  // find cannot return null here, since isReady has just found the same id.
  Placement& placement = *find(placementId);
  placement.ready = false;
  const std::uint64_t ticket = nextTicket_++;
  playing_ = Playing{placement.config.id, placement.config.skippable, core_.now(), false, std::move(options), ticket};
  if (core_.settings.instant) return core_.post(0, [this, ticket] { end(ticket, ShowResult::Skipped); });
  // If skip ends the video first, this later end finds no matching ticket and returns.
  core_.post(core_.settings.videoSeconds, [this, ticket] { end(ticket, ShowResult::Finished); });
}

bool VideoAds::skip() {
  if (!playing_ || !playing_->skippable || playing_->skipRequested) return false;
  // playing_ stays set until the posted end runs; the flag makes a second skip in between return
  // false.
  playing_->skipRequested = true;
  const std::uint64_t ticket = playing_->ticket;
  core_.post(0, [this, ticket] { end(ticket, ShowResult::Skipped); });
  return true;
}

void VideoAds::fail(ShowOptions options, const std::string& reason) {
  log::warning("ads: video not shown: ", reason);
  core_.post(0, [this, options = std::move(options)] { deliver(options, ShowResult::Failed); });
}

void VideoAds::end(std::uint64_t ticket, ShowResult result) {
  if (!playing_ || playing_->ticket != ticket) return;
  Playing ended = std::move(*playing_);
  // Cleared before the callback runs, so a callback that calls show is not refused because of the
  // video that just ended.
  playing_.reset();
  if (Placement* placement = find(ended.placementId)) refill(*placement);
  deliver(ended.options, result);
}

void VideoAds::deliver(const ShowOptions& options, ShowResult result) {
  if (!options.resultCallback) return;
  // A callback without an owner always runs; one whose owner is no longer alive is dropped.
  if (options.owner && !options.owner->alive) return;
  options.resultCallback(result);
}

}  // namespace engine::ads
