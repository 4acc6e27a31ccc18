/*
 * Moves a full-screen ad from idle through loading and loaded to showing, and back to idle when it
 * closes, so each show needs a fresh load. Loads, shows and closes all advance one ticket, by
 * which a late letter can tell that it belongs to an earlier round. Events are raised from
 * letters; the two kinds of ad differ in how they refuse a show and what they raise on closing.
 */
#include <algorithm>

#include "platform/ads/ads_core.h"
#include "platform/log/log.h"

namespace engine::ads {

FullScreenAd::FullScreenAd(std::weak_ptr<detail::Core> core, std::string unitId)
    : core_(std::move(core)), unitId_(std::move(unitId)) {}

void FullScreenAd::loadAd(const AdRequest& request) {
  auto core = core_.lock();
  if (!core) return detail::warnNoNetwork("a load");
  auto self = shared_from_this();
  // Refused before the ticket moves, so the timed close of the running show still matches.
  if (state_ == State::Showing) {
    const std::string reason = log::cat("the ", kindName(), " is showing; load a new one instead");
    core->post(0, [self, reason] { self->onAdFailedToLoad.raise(reason); });
    return;
  }
  // Loading again gives up a fill already held: show() is refused until the new answer arrives.
  state_ = State::Loading;
  const std::uint64_t ticket = ++ticket_;
  const bool testAd = request.fromTestDevice();
  core->requestFill(unitId_, [self, ticket, testAd](const std::optional<std::string>& failure) {
    self->finishLoad(ticket, failure, testAd);
  });
}

void FullScreenAd::finishLoad(std::uint64_t ticket, const std::optional<std::string>& failure, bool testAd) {
  if (ticket != ticket_) return;
  if (failure) {
    state_ = State::Idle;
    onAdFailedToLoad.raise(*failure);
    return;
  }
  state_ = State::Loaded;
  testAd_ = testAd;
  onAdLoaded.raise();
}

void FullScreenAd::show() {
  auto core = core_.lock();
  if (!core) return detail::warnNoNetwork("a show");
  if (state_ != State::Loaded) {
    refuseShow(*core, state_ == State::Showing ? "it is already showing" : "it is not loaded");
    return;
  }
  state_ = State::Showing;
  // The timed close carries this ticket. If load is 1 and show 2, a close makes it 3, and a reload
  // and second show reach 5, so the first show's timer cannot close the second.
  core->open(shared_from_this(), ++ticket_);
}

void FullScreenAd::closeNow(detail::Core& core, bool clickedThrough) {
  // Erasing from openAds may drop the last other reference, so `self` must be taken first.
  auto self = shared_from_this();
  std::erase(core.openAds, self);
  // Already idle when the letter runs, so an onAdClosed handler can load the next ad at once.
  state_ = State::Idle;
  ++ticket_;
  core.post(0, [self, clickedThrough, &core] {
    // A reward or a leaving event always comes before onAdClosed.
    self->raiseClosing(core, clickedThrough);
    self->onAdClosed.raise();
  });
}

InterstitialAd::InterstitialAd(detail::MadeByService, std::weak_ptr<detail::Core> core, std::string unitId)
    : FullScreenAd(std::move(core), std::move(unitId)) {}

void InterstitialAd::refuseShow(detail::Core&, const std::string& reason) {
  log::warning("ads: interstitial '", unitId(), "' not shown: ", reason);
}

void InterstitialAd::raiseClosing(const detail::Core&, bool clickedThrough) {
  if (clickedThrough) onAdLeavingApplication.raise();
}

RewardedAd::RewardedAd(detail::MadeByService, std::weak_ptr<detail::Core> core, std::string unitId)
    : FullScreenAd(std::move(core), std::move(unitId)) {}

void RewardedAd::refuseShow(detail::Core& core, const std::string& reason) {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  core.post(0, [self, reason] { self->onAdFailedToShow.raise(reason); });
}

// Closed at once, as the instant form closes it, an ad earns nothing.
void RewardedAd::raiseClosing(const detail::Core& core, bool) {
  // The unnamed argument is the click-through: it makes no difference to the reward.
  if (!core.settings.instant) onUserEarnedReward.raise(core.settings.reward);
}

}  // namespace engine::ads
