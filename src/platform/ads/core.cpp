#include <algorithm>
#include <exception>
#include <iterator>

#include "platform/ads/ads_core.h"
#include "platform/log/log.h"

namespace engine::ads::detail {
namespace {

// Real time adds up frame by frame in double; a letter due at 0.5 s must
// not wait a frame for the last bit.
constexpr double kDueSlack = 1e-9;

}  // namespace

void Mailbox::post(double due, std::int64_t postedInFrame, std::function<void()> letter) {
  letters_.push_back({due, postedInFrame, nextOrder_++, std::move(letter)});
}

void Mailbox::deliverDue(double now, std::int64_t frame) {
  auto waits = [&](const Letter& l) { return l.postedInFrame >= frame || l.due > now + kDueSlack; };
  auto firstDue = std::stable_partition(letters_.begin(), letters_.end(), waits);
  std::vector<Letter> due(std::make_move_iterator(firstDue), std::make_move_iterator(letters_.end()));
  letters_.erase(firstDue, letters_.end());
  std::sort(due.begin(), due.end(), [](const Letter& a, const Letter& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& letter : due) {
    // A handler that throws costs only its own event, never the others due.
    try {
      letter.run();
    } catch (const std::exception& e) {
      log::error("ads: an event handler failed: ", e.what());
    }
  }
}

void Core::post(double delaySeconds, std::function<void()> letter) {
  mailbox.post(now() + std::max(0.0, delaySeconds), world.clock().frameCount(), std::move(letter));
}

bool Core::drawFailure() {
  // 53 random bits as a value in [0, 1): share 0 never fails, share 1 always.
  const double draw = static_cast<double>(rng() >> 11) * 0x1p-53;
  return draw < settings.failureShare;
}

void Core::requestFill(std::string_view unitId, FillDone done) {
  if (unitId.empty()) {
    post(0, [done = std::move(done)] { done(std::string("the ad unit id is empty")); });
    return;
  }
  const bool fails = drawFailure();
  post(settings.instant ? 0 : settings.fillLatencySeconds, [done = std::move(done), fails] {
    done(fails ? std::optional<std::string>("no fill") : std::nullopt);
  });
}

std::vector<std::shared_ptr<BannerView>> Core::liveBanners() {
  std::vector<std::shared_ptr<BannerView>> live;
  std::erase_if(banners, [](const std::weak_ptr<BannerView>& b) {
    auto banner = b.lock();
    return !banner || banner->isDestroyed();
  });
  for (auto& weak : banners) live.push_back(weak.lock());
  return live;
}

void Core::open(const std::shared_ptr<FullScreenAd>& ad, std::uint64_t showTicket) {
  openAds.push_back(ad);
  post(0, [ad] { ad->onAdOpening.raise(); });
  if (settings.showsPlaceholders()) return;
  // Nobody can tap a screen that is not there: close it as a player would.
  post(settings.instant ? 0 : settings.headlessCloseSeconds, [this, ad, showTicket] {
    if (ad->isShowing() && ad->ticket_ == showTicket) ad->closeNow(*this, false);
  });
}

bool Core::closeTopAd(bool clickedThrough) {
  if (openAds.empty()) return false;
  auto top = openAds.back();
  top->closeNow(*this, clickedThrough);
  return true;
}

void warnNoNetwork(std::string_view what) {
  log::warningOnce("ads-no-network", "ads: ", what, " ignored: the world and its ad networks are gone");
}

}  // namespace engine::ads::detail
