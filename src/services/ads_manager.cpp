/*
 * Reads the ad unit ids and uses them to request, show and hide banners, interstitials, rewarded
 * ads and videos through the ads service. Awake claims the single instance and loads the settings;
 * Start initialises the networks and requests the first interstitial and rewarded ad. Showing
 * either of these puts a fresh request in its place, while each banner kind has a slot that is
 * destroyed and filled again. For a video started through ShowVideoAd, a coroutine holds time and
 * audio. The service is looked up anew at each use and may be null.
 */
#include "services/ads_manager.h"

#include <nlohmann/json.hpp>

#include "core/game_config.h"
#include "core/single_instance.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

using engine::ads::AdPoint;
using engine::ads::AdPosition;
using engine::ads::AdSize;
using engine::ads::ShowResult;

ENGINE_REFLECT(AdsManager) {
  r.field("isTesting", &AdsManager::isTesting);
  r.field("BannerViewLeft_Android", &AdsManager::BannerViewLeft_Android);
  r.field("BannerViewRight_Android", &AdsManager::BannerViewRight_Android);
  r.field("Smart_Android", &AdsManager::Smart_Android);
  r.field("Medium_Rectangle_Android", &AdsManager::Medium_Rectangle_Android);
  r.field("Interstitial_Android", &AdsManager::Interstitial_Android);
  r.field("Rewarded_Android", &AdsManager::Rewarded_Android);
  r.field("Vidra_Id_Android", &AdsManager::Vidra_Id_Android);
  r.field("admob_interstitial", &AdsManager::admob_interstitial);
  r.op("Show_AdmobBanner_Smart", &AdsManager::Show_AdmobBanner_Smart);
  r.op("Show_AdmobBannerLeft", &AdsManager::Show_AdmobBannerLeft);
  r.op("Show_AdmobBannerRight", &AdsManager::Show_AdmobBannerRight);
  r.op("Show_AdmobBanner_MediumRectangle", &AdsManager::Show_AdmobBanner_MediumRectangle);
  r.op("Hide_Admob_Banner_Smart", &AdsManager::Hide_Admob_Banner_Smart);
  r.op("Hide_Admob_BannerLeft", &AdsManager::Hide_Admob_BannerLeft);
  r.op("Hide_Admob_BannerRight", &AdsManager::Hide_Admob_BannerRight);
  r.op("Hide_Admob_Banner_Medium_Rectangle", &AdsManager::Hide_Admob_Banner_Medium_Rectangle);
  r.op("Show_Admob_Banner_Panel", &AdsManager::Show_Admob_Banner_Panel);
  r.op("Hide_Admob_Banner_Panel", &AdsManager::Hide_Admob_Banner_Panel);
  r.op("Show_AdmobInterstitial", &AdsManager::Show_AdmobInterstitial);
  r.op("Show_AdmobRewardedAd", &AdsManager::Show_AdmobRewardedAd);
  r.op("Show_Vidra_Skippable", &AdsManager::Show_Vidra_Skippable);
  r.op("Show_Vidra_Rewarded_Video", &AdsManager::Show_Vidra_Rewarded_Video);
  r.op("Show_Vidra_Prority_ChartBoost", &AdsManager::Show_Vidra_Prority_ChartBoost);
}

// Registers the type alone, with no fields or operations.
ENGINE_REFLECT(Ad) {}

namespace {

// Fills `field` from the file unless the scene set it.
void settingOr(std::string& field, const nlohmann::json& section, const char* member) {
  if (!field.empty()) return;
  const auto it = section.find(member);
  // The type is checked first because get<std::string> throws on a value that is not a string.
  if (it != section.end() && it->is_string()) field = it->get<std::string>();
  else engine::log::warning("assets/config/ads.json: no ", member, " string; that ad unit stays empty");
}

const nlohmann::json& sectionOf(const nlohmann::json& doc, const char* member) {
  // Static because a reference is returned: a local object would be gone by the time the caller
  // reads it. Lookups in the empty object find nothing, so each unit still unset gets its own
  // warning.
  static const nlohmann::json kEmpty = nlohmann::json::object();
  const auto it = doc.find(member);
  // A member of another type counts as absent, so callers can rely on getting an object.
  return it != doc.end() && it->is_object() ? *it : kEmpty;
}

}  // namespace

engine::ads::AdsService* AdsManager::network() {
  return engine::World::currentServiceFor<engine::ads::AdsService>("advertising");
}

void AdsManager::loadSettings() {
  const std::optional<nlohmann::json> doc = game_config::readFile("ads");
  if (!doc) return;  // said why; the ads run on whatever the scene set
  // The sections below can be references into doc, which therefore has to live until the last
  // setting is read.
  const nlohmann::json& file = *doc;
  const nlohmann::json& units = sectionOf(file, "units");
  const nlohmann::json& tests = sectionOf(file, "testUnits");
  // At this stage admob_interstitial carries the app id. Start hands it to initialize, and
  // RequestAdmobInterstitial then overwrites it with the interstitial's unit id.
  settingOr(admob_interstitial, file, "appId");
  settingOr(Vidra_Id_Android, file, "videoGameId");
  settingOr(BannerViewLeft_Android, units, "bannerLeft");
  settingOr(BannerViewRight_Android, units, "bannerRight");
  settingOr(Smart_Android, units, "smart");
  settingOr(Medium_Rectangle_Android, units, "mediumRectangle");
  settingOr(Interstitial_Android, units, "interstitial");
  settingOr(Rewarded_Android, units, "rewarded");
  settingOr(testUnits.banner, tests, "banner");
  settingOr(testUnits.interstitial, tests, "interstitial");
  settingOr(testUnits.rewarded, tests, "rewarded");
}

void AdsManager::Awake() {
  // The flag carries the outcome on to Start, so a duplicate neither reads the settings nor
  // requests ads there.
  duplicate_ = !claimSingleInstance(Instance, *this);
  if (!duplicate_) loadSettings();
}

void AdsManager::Start() {
  if (duplicate_) return;
  // Has to come before RequestAdmobInterstitial, which replaces the app id held in this field.
  if (auto* ads = network()) ads->initialize(admob_interstitial);
  RequestAdmobInterstitial();
  InitializeVidraAds();
  watchInterstitial();  // (Awake's claim already keeps it across loads)
  CreateAndLoadRewardedAd();
}

// --- interstitials and rewarded ads -------------------------------------------

void AdsManager::RequestAdmobInterstitial() {
  engine::ads::AdsService* ads = network();
  if (!ads) return;
  admob_interstitial = Interstitial_Android;
  interstitial = ads->createInterstitial(Interstitial_Android);
  // When testing, the handle is replaced before loadAd is called, so only the test unit is loaded.
  if (isTesting) interstitial = ads->createInterstitial(testUnits.interstitial);
  interstitial->loadAd(engine::ads::AdRequest::Builder().build());
}

void AdsManager::watchInterstitial() {
  // Without an ads service no interstitial was created, and there is nothing to subscribe to.
  if (!interstitial) return;
  interstitial->onAdClosed.add(this, &AdsManager::HandleInterstitialClosed);
  interstitial->onAdFailedToLoad.add(this, &AdsManager::HandleInterstitialFailedToLoad);
  interstitial->onAdLeavingApplication.add(this, &AdsManager::HandleInterstitialLeftApplication);
  interstitial->onAdLoaded.add(this, &AdsManager::HandleInterstitialLoaded);
  interstitial->onAdOpening.add(this, &AdsManager::HandleInterstitialOpened);
}

void AdsManager::CreateAndLoadRewardedAd() {
  engine::ads::AdsService* ads = network();
  if (!ads) return;
  admob_rewarded_video = isTesting ? testUnits.rewarded : Rewarded_Android;
  rewardedAd = ads->createRewardedAd(admob_rewarded_video);
  // The handlers are added before the load starts, so they also catch a result reported during the
  // loadAd call.
  watchRewardedAd();
  rewardedAd->loadAd(CreateAdRequest());
}

void AdsManager::watchRewardedAd() {
  rewardedAd->onAdLoaded.add(this, &AdsManager::HandleRewardedAdLoaded);
  rewardedAd->onAdFailedToLoad.add(this, &AdsManager::HandleRewardedAdFailedToLoad);
  rewardedAd->onAdOpening.add(this, &AdsManager::HandleRewardedAdOpening);
  rewardedAd->onAdFailedToShow.add(this, &AdsManager::HandleRewardedAdFailedToShow);
  rewardedAd->onUserEarnedReward.add(this, &AdsManager::HandleUserEarnedReward);
  rewardedAd->onAdClosed.add(this, &AdsManager::HandleRewardedAdClosed);
}

engine::ads::AdRequest AdsManager::CreateAdRequest() const {
  // Banners and rewarded ads share this request; the interstitial builds a plain one of its own.
  return engine::ads::AdRequest::Builder()
      .addTestDevice("SIMULATOR")
      .addKeyword("game")
      .setGender(engine::ads::Gender::Male)
      .tagForChildDirectedTreatment(false)
      .build();
}

void AdsManager::Show_AdmobInterstitial() {
  if (!interstitial || !interstitial->isLoaded()) return;
  // Shown before the next request, because that request puts a new ad, not yet loaded, into the
  // same handle.
  interstitial->show();
  RequestAdmobInterstitial();
}

void AdsManager::Show_AdmobRewardedAd() {
  if (!rewardedAd || !rewardedAd->isLoaded()) {
    engine::log::info("Rewarded ad is not ready yet");
    return;
  }
  // The same order as for the interstitial: CreateAndLoadRewardedAd overwrites rewardedAd, so the
  // loaded ad has to be shown first.
  rewardedAd->show();
  CreateAndLoadRewardedAd();
}

// --- banners ------------------------------------------------------------------

void AdsManager::showBanner(std::shared_ptr<engine::ads::BannerView>& slot, const std::string& unit, AdSize size,
                            Place place) {
  // The old banner goes first, so repeated shows do not pile up in one place. This happens even
  // when there is no service to make a new one.
  if (slot) slot->destroy();
  engine::ads::AdsService* ads = network();
  if (!ads) return;
  admob_banner = isTesting ? testUnits.banner : unit;
  // A named position and an exact point go to different forms of createBanner. std::get throws on
  // the wrong alternative, so the position is tried with get_if first.
  if (const auto* position = std::get_if<AdPosition>(&place)) slot = ads->createBanner(admob_banner, size, *position);
  else slot = ads->createBanner(admob_banner, size, std::get<AdPoint>(place));
  slot->loadAd(CreateAdRequest());
}

// The slot keeps its handle: the next show destroys it again first.
void AdsManager::hideBanner(std::shared_ptr<engine::ads::BannerView>& slot) {
  // Hiding destroys the banner, so showing it again means a new banner and a new load. An empty
  // slot is passed over.
  if (slot) slot->destroy();
}

void AdsManager::Show_AdmobBanner_Smart() { showBanner(Smart, Smart_Android, AdSize::smartBanner(), AdPosition::Bottom); }
void AdsManager::Show_AdmobBannerLeft() { showBanner(bannerViewleft, BannerViewLeft_Android, {300, 60}, AdPosition::TopLeft); }
void AdsManager::Show_AdmobBannerRight() {
  showBanner(bannerViewright, BannerViewRight_Android, {300, 60}, AdPosition::TopRight);
}
void AdsManager::Show_AdmobBanner_MediumRectangle() {
  // Placed by a point instead of a named position, which takes the second branch in showBanner.
  showBanner(Medium_Rectangle, Medium_Rectangle_Android, AdSize::mediumRectangle(), AdPoint{15, 65});
}
void AdsManager::Hide_Admob_Banner_Smart() { hideBanner(Smart); }
void AdsManager::Hide_Admob_BannerLeft() { hideBanner(bannerViewleft); }
void AdsManager::Hide_Admob_BannerRight() { hideBanner(bannerViewright); }
void AdsManager::Hide_Admob_Banner_Medium_Rectangle() { hideBanner(Medium_Rectangle); }

void AdsManager::Show_Admob_Banner_Panel() {
  // Each call clears its own slot first, so showing the panel twice replaces the banners. The
  // rectangle comes last, and with a service present admob_banner ends up holding its unit id, or
  // the test banner's id when testing.
  Show_AdmobBannerLeft();
  Show_AdmobBannerRight();
  Show_AdmobBanner_Smart();
  Show_AdmobBanner_MediumRectangle();
}

void AdsManager::Hide_Admob_Banner_Panel() {
  // Works with some or none of the banners up, since hideBanner skips a slot that was never
  // filled.
  Hide_Admob_BannerLeft();
  Hide_Admob_BannerRight();
  Hide_Admob_Banner_Medium_Rectangle();
  Hide_Admob_Banner_Smart();
}

// --- videos -------------------------------------------------------------------

void AdsManager::InitializeVidraAds() {
  engine::ads::AdsService* ads = network();
  // Support is asked before anything is set, so on an unsupported platform vidra_id keeps its
  // value.
  if (!ads || !ads->video().isSupported()) return;
  vidra_id = Vidra_Id_Android;
  ads->video().initialize(vidra_id, false);
}

void AdsManager::Show_Vidra_Skippable() { startRoutine("ShowAdWhenReady", ShowAdWhenReady()); }

// Waits as long as it takes: a video network that never fills keeps it waiting.
engine::Routine AdsManager::ShowAdWhenReady() {
  for (;;) {
    // Asked for again on each pass, so a service that appears while the routine waits is picked
    // up.
    engine::ads::AdsService* ads = network();
    if (ads && ads->video().isReady()) {
      ads->video().show();
      // Initialises the video network again once a video was shown, as FuelRewardCallBack does
      // after a failed or skipped one.
      InitializeVidraAds();
      co_return;
    }
    // Gives the frame back between checks; without it the loop would spin and the game would stand
    // still.
    co_await engine::NextFrame{};
  }
}

void AdsManager::Show_Vidra_Rewarded_Video() {
  // Naming a zone makes ShowVideoAd check and show that placement instead of the default one.
  ShowVideoAd([this](ShowResult result) { FuelRewardCallBack(result); }, "rewardedVideo");
}

void AdsManager::ShowVideoAd(std::function<void(ShowResult)> callback, const std::string& zone) {
  // Started before it is known whether a video is ready. If none is, the routine finds nothing
  // showing after one frame and lifts its hold.
  startRoutine("WaitForAdEditor", WaitForAdEditor());
  engine::ads::ShowOptions options;
  options.owner = anchor();
  // An empty callback is replaced by the default handler, so the options carry a callback in
  // either case.
  options.resultCallback = callback ? std::move(callback) : [this](ShowResult r) { DefaultAdCallBackHandler(r); };
  engine::ads::AdsService* ads = network();
  // The null test comes first and guards the calls behind it. An empty zone asks for readiness
  // without a name, and further down shows the default placement from the service's settings.
  const bool ready = ads && (zone.empty() ? ads->video().isReady() : ads->video().isReady(zone));
  if (!ready) {
    engine::log::warning("Ad was not ready. Zone: ", zone);
    return;
  }
  engine::log::info("Showing ad for zone: ", zone);
  if (zone.empty()) ads->video().show(ads->settings().defaultVideoPlacement, std::move(options));
  else ads->video().show(zone, std::move(options));
}

// Holds the game still while a video plays: time scale 0 and audio paused.
engine::Routine AdsManager::WaitForAdEditor() {
  // Read before the scale is set to 0, or there would be nothing to go back to.
  const float saved = engine::Time::timeScale();
  engine::Time::setTimeScale(0);
  engine::Audio::setPaused(true);
  // ShowVideoAd starts this routine before it calls show, so a check made at once could miss the
  // video and end the hold too early.
  co_await engine::NextFrame{};
  // The service is fetched again on each pass; if it goes away, the loop ends and the game is
  // released.
  for (engine::ads::AdsService* ads = network(); ads && ads->video().isShowing(); ads = network())
    co_await engine::NextFrame{};
  engine::Audio::setPaused(false);
  // A saved scale of 0.5 comes back as 0.5. A saved 0, from a game already stopped, becomes 1, so
  // the game does not stay frozen after the video.
  engine::Time::setTimeScale(saved > 0 ? saved : 1);
}

// The result makes no difference here: time runs at normal speed again after any of them.
void AdsManager::DefaultAdCallBackHandler(ShowResult) { engine::Time::setTimeScale(1); }

void AdsManager::FuelRewardCallBack(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      engine::log::info("video ad failed, no reward.");
      // Prepares the video network for another try, as the skipped case below does.
      InitializeVidraAds();
      return;
    case ShowResult::Skipped:
      engine::log::info("Player skipped watching the video ad, no reward.");
      InitializeVidraAds();
      return;
    case ShowResult::Finished:
      engine::log::info("Player finished watching the video ad and is being rewarded with extra fuel.");
      return;
  }
}

// --- log handlers -------------------------------------------------------------

void AdsManager::HandleInterstitialClosed() { engine::log::info("HandleRewardBasedVideoClosed event received"); }
// This handler and those below only write to the log; the next ad is requested by the show
// methods.
void AdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
  engine::log::info("AD Loading Failed ", message);
}
void AdsManager::HandleInterstitialLeftApplication() {
  engine::log::info("HandleInterstitialLeftApplication event received");
}
void AdsManager::HandleInterstitialLoaded() { engine::log::info("HandleInterstitialLoaded event received"); }
void AdsManager::HandleInterstitialOpened() { engine::log::info("HandleInterstitialOpened event received"); }
void AdsManager::HandleRewardedAdLoaded() { engine::log::info("HandleRewardedAdLoaded event received"); }
void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  engine::log::info("HandleRewardedAdFailedToLoad event received with message: ", message);
}
void AdsManager::HandleRewardedAdOpening() { engine::log::info("HandleRewardedAdOpening event received"); }
void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
  engine::log::info("HandleRewardedAdFailedToShow event received with message: ", message);
}
void AdsManager::HandleUserEarnedReward(const engine::ads::Reward& reward) {
  engine::log::info("HandleRewardedAdRewarded event received for ", reward.amount, " ", reward.type);
}
void AdsManager::HandleRewardedAdClosed() { engine::log::info("HandleRewardedAdClosed event received"); }

// --- Ad -----------------------------------------------------------------------

void Ad::Start() { engine::Device::setAutoRotate(true); }

// The module events change nothing in the component: each logs the placement it was given, and the
// failure adds its error text and the cached flag.
void Ad::onModuleClosedEvent(const std::string& placement) { engine::log::info("onModuleClosed:", placement); }
void Ad::onModuleLoadedEvent(const std::string& placement) { engine::log::info("onModuleLoaded:", placement); }
void Ad::onModuleCachedEvent(const std::string& placement) { engine::log::info("onModuleCached:", placement); }
void Ad::onModuleFailedEvent(const std::string& placement, const std::string& error, bool cached) {
  engine::log::info("onModuleFailed:", placement, ":", error, ":", cached ? "True" : "False");
}
