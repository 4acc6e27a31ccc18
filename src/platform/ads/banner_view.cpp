/*
 * Carries a banner from load to destruction; drawing is done elsewhere from the state kept here.
 * Each load takes a ticket and is answered later through the core's mailbox, and finishLoad
 * accepts only the answer to the newest one.
 */
#include "platform/ads/ads_core.h"
#include "platform/log/log.h"

namespace engine::ads {

BannerView::BannerView(detail::MadeByService, std::weak_ptr<detail::Core> core, std::string unitId, AdSize size,
                       std::variant<AdPosition, AdPoint> place)
    : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), place_(place) {}

void BannerView::loadAd(const AdRequest& request) {
  auto core = core_.lock();
  if (!core) return detail::warnNoNetwork("a banner load");
  if (destroyed_) {
    log::warning("ads: banner '", unitId_, "' was destroyed: load ignored");
    return;
  }
  const std::uint64_t ticket = ++loadTicket_;
  // The letter owns the banner until it is delivered, so a load still reports its result if the
  // caller drops the handle meanwhile.
  auto self = shared_from_this();
  const bool testAd = request.fromTestDevice();
  if (!size_.valid()) {
    const std::string reason = log::cat("the banner size ", size_.width, " x ", size_.height, " is not valid");
    core->post(0, [self, ticket, reason, testAd] { self->finishLoad(ticket, reason, testAd); });
    return;
  }
  core->requestFill(unitId_, [self, ticket, testAd](const std::optional<std::string>& failure) {
    self->finishLoad(ticket, failure, testAd);
  });
}

void BannerView::finishLoad(std::uint64_t ticket, const std::optional<std::string>& failure, bool testAd) {
  // With loads 1 and 2 under way, the answer to 1 finds loadTicket_ at 2 and is dropped without
  // raising either event.
  if (ticket != loadTicket_ || destroyed_) return;
  if (failure) {
    // A refresh that fails leaves the banner showing what it had.
    onAdFailedToLoad.raise(*failure);
    return;
  }
  loaded_ = true;
  testAd_ = testAd;
  onAdLoaded.raise();
}

void BannerView::show() {
  if (destroyed_) {
    log::warning("ads: banner '", unitId_, "' was destroyed: show ignored");
    return;
  }
  hidden_ = false;
}

void BannerView::hide() { hidden_ = true; }

void BannerView::destroy() {
  // Nothing resets this flag, so later loads and shows are refused; the new ticket also outdates
  // any load under way.
  destroyed_ = true;
  loaded_ = false;
  ++loadTicket_;
}

PixelRect BannerView::frame(int screenWidth, int screenHeight, float pixelsPerUnit) const {
  return detail::bannerFrame(size_, place_, screenWidth, screenHeight, pixelsPerUnit);
}

}  // namespace engine::ads
