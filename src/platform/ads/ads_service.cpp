/*
 * Turns calls from the game into work on one shared Core and drives that core from two frame
 * hooks. At frame start the due letters run, and with them the load results and ad events they
 * carry; at render time the placeholder overlay is rebuilt and drawn. Settings pass through
 * configure, which corrects them before the core sees them. Closing or tapping goes to a playing
 * video first and to the open ads after it.
 */
#include <cmath>
#include <string>

#include "platform/ads/ads_core.h"
#include "platform/log/log.h"

namespace engine::ads {
namespace {

// Brings `value` into [low, high] (NaN to `low`), noting what it did.
template <class T> void keepInRange(T& value, T low, T high, std::string_view name, std::string& notes) {
  // NaN fails both comparisons, so it falls through here, and as it is not above `high` either it
  // ends at `low`. A failureShare of 1.5 becomes 1, one of -0.2 becomes 0.
  if (value >= low && value <= high) return;
  const T taken = value > high ? high : low;
  notes += log::cat(notes.empty() ? "" : "; ", name, " ", value, " taken as ", taken);
  value = taken;
}

std::string checkPlacements(const AdsSettings& settings) {
  for (const auto& placement : settings.videoPlacements)
    if (placement.id == settings.defaultVideoPlacement) return {};
  return log::cat("the default video placement '", settings.defaultVideoPlacement,
                  "' is not among the placements, so it is never ready");
}

}  // namespace

// The video and mediation networks are built from *core_, so core_ has to be declared before them
// in the class. Seeding here makes a service that is never configured draw from its default
// settings' seed, not from the fixed one in Core.
AdsService::AdsService(World& world)
    : core_(std::make_shared<detail::Core>(world)),
      video_(std::make_unique<VideoAds>(*core_)),
      mediation_(std::make_unique<MediationNetwork>(*core_)),
      world_(world) {
  core_->rng.seed(core_->settings.seed);
  deliveryHook_ = world.addHook(FramePhase::FrameStart, [this] {
    core_->mailbox.deliverDue(core_->now(), world_.clock().frameCount());
  });
  // After every OnGUI, so the ads cover the game's own GUI.
  overlayHook_ = world.addHook(FramePhase::Render, [this] {
    // Clearing matters when placeholders are switched off in mid-run: overlay() would otherwise go
    // on reporting the rectangles of the last drawn frame.
    if (!core_->settings.showsPlaceholders()) return core_->overlay.clear();
    detail::rebuildOverlay(*core_, *video_);
    detail::drawOverlay(core_->overlay, core_->settings.pixelsPerUnit);
  });
}

// Both hooks capture `this`, so they must leave the world before the service's members go.
AdsService::~AdsService() {
  world_.removeHook(deliveryHook_);
  world_.removeHook(overlayHook_);
}

const AdsSettings& AdsService::settings() const { return core_->settings; }

// Corrects what is out of range and applies the result in any case; the returned text only tells
// what was changed or is doubtful, and nullopt means nothing was.
std::optional<std::string> AdsService::configure(AdsSettings settings) {
  std::string notes;
  keepInRange(settings.fillLatencySeconds, 0.0, HUGE_VAL, "fillLatencySeconds", notes);
  keepInRange(settings.failureShare, 0.0, 1.0, "failureShare", notes);
  keepInRange(settings.headlessCloseSeconds, 0.0, HUGE_VAL, "headlessCloseSeconds", notes);
  keepInRange(settings.videoSeconds, 0.0, HUGE_VAL, "videoSeconds", notes);
  // Written as a negated test so that NaN is caught along with zero and negatives; infinity needs
  // the second check.
  if (!(settings.pixelsPerUnit > 0) || !std::isfinite(settings.pixelsPerUnit)) {
    notes += log::cat(notes.empty() ? "" : "; ", "pixelsPerUnit ", settings.pixelsPerUnit, " taken as 1");
    settings.pixelsPerUnit = 1;
  }
  if (std::string placements = checkPlacements(settings); !placements.empty())
    notes += (notes.empty() ? "" : "; ") + placements;
  core_->settings = std::move(settings);
  // Reseeding restarts the fill draws, so the same seed and the same order of loads give the same
  // failures again.
  core_->rng.seed(core_->settings.seed);
  if (notes.empty()) return std::nullopt;
  log::warning("ads settings: ", notes);
  return notes;
}

void AdsService::initialize(std::string_view appId) {
  if (appId.empty()) log::warning("ads: the mobile ads network was initialised with an empty app id");
  appId_ = appId;
}

std::shared_ptr<BannerView> AdsService::createBanner(std::string unitId, AdSize size, AdPosition position) {
  return makeBanner(std::move(unitId), size, position);
}

std::shared_ptr<BannerView> AdsService::createBanner(std::string unitId, AdSize size, AdPoint position) {
  return makeBanner(std::move(unitId), size, position);
}

std::shared_ptr<BannerView> AdsService::makeBanner(std::string unitId, AdSize size,
                                                   std::variant<AdPosition, AdPoint> place) {
  auto banner = std::make_shared<BannerView>(detail::MadeByService{}, core_, std::move(unitId), size, place);
  // The list holds weak pointers, so the caller's handle keeps the banner on screen; once it and
  // any pending load letter are gone, liveBanners() prunes the entry.
  core_->banners.push_back(banner);
  return banner;
}

// Nothing is registered with the core yet. Only Core::open stores a full-screen ad, and that entry
// keeps it alive until it closes, even if the caller lets go.
std::shared_ptr<InterstitialAd> AdsService::createInterstitial(std::string unitId) {
  return std::make_shared<InterstitialAd>(detail::MadeByService{}, core_, std::move(unitId));
}

std::shared_ptr<RewardedAd> AdsService::createRewardedAd(std::string unitId) {
  return std::make_shared<RewardedAd>(detail::MadeByService{}, core_, std::move(unitId));
}

const std::vector<OverlayRect>& AdsService::overlay() const { return core_->overlay; }

bool AdsService::tapOverlay(float x, float y) { return detail::tapOverlay(*core_, *video_, x, y); }

bool AdsService::closeTopAd() {
  if (video_->isShowing()) return video_->skip();
  return core_->closeTopAd(false);
}

void MediationNetwork::post(ModuleEvent event) {
  // Even with no delay the event is raised in a later frame, so handlers never run inside the call
  // that caused them.
  core_.post(0, [this, event = std::move(event)] { raise(event); });
}

void MediationNetwork::raise(const ModuleEvent& event) {
  switch (event.kind) {
    case ModuleEvent::Kind::Closed: return onModuleClosed.raise(event.placement);
    case ModuleEvent::Kind::Loaded: return onModuleLoaded.raise(event.placement);
    case ModuleEvent::Kind::Cached: return onModuleCached.raise(event.placement);
    case ModuleEvent::Kind::Failed: return onModuleFailed.raise(event.placement, event.error, event.cached);
  }
}

}  // namespace engine::ads
