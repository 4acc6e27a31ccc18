#pragma once
// Advertising as the game sees it: a mobile ads network (banners,
// interstitials, rewarded ads, the request builder), a video ads network
// (placements shown with a result) and a mediation network's module events.
//
// This is the local implementation of both networks, the one every run
// uses: nothing leaves the machine. It has two forms:
// - instant (AdsSettings::instant): nothing shows; every load fills and
//   every shown ad closes at once, with the events a real network sends
//   for an ad the player dismisses (a video ends as skipped, a rewarded ad
//   grants nothing), so no flow waits on an ad;
// - timed: loads fill after AdsSettings::fillLatencySeconds, a seeded share
//   of them fails, and ads show as placeholders in an overlay drawn over
//   the game's GUI (when AdsSettings::drawOverlay is on; with it off, ads
//   show nothing and full-screen ads close by themselves after
//   AdsSettings::headlessCloseSeconds).
//
// Timing: ads run on real time (Clock::realtimeSinceStartup), never on the
// game clock, so they go on while the game is paused (time scale 0).
// Every event and result callback is raised on the main thread from the
// service's FrameStart hook, in a frame after the call that caused it:
// never inside the call, so a handler may call back into the ads freely.
//
// Ownership: the game holds its ads by shared_ptr. The service keeps an ad
// alive while it loads, shows or has events on the way, so dropping the
// handle of a showing interstitial still lets it close and report. A
// banner shows only while someone holds its handle, until destroy().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/world.h"

namespace engine::ads {

class AdsService;
namespace detail {
struct Core;
// Ads are made by the service only: it must track them in shared_ptrs.
class MadeByService {
  friend class engine::ads::AdsService;
  MadeByService() = default;
};
}  // namespace detail

// --- settings -------------------------------------------------------------

// What the user earns from a rewarded ad.
struct Reward {
  std::string type;
  double amount = 0;
  friend bool operator==(const Reward&, const Reward&) = default;
};

// A video placement the video network serves once initialised.
struct VideoPlacement {
  std::string id;
  bool skippable = true;  // the player may skip it before its end
};

struct AdsSettings {
  // Every ad completes at once and nothing is drawn, whatever the timings
  // and drawOverlay below say; failureShare still applies.
  bool instant = false;
  double fillLatencySeconds = 0.5;  // real seconds from a load (or a placement refill) to its result, >= 0
  double failureShare = 0;          // 0..1: share of loads that fail with "no fill"
  std::uint64_t seed = 1;           // of the failure draws, so runs repeat
  bool drawOverlay = false;         // placeholders on screen; off headless
  // With no overlay, a shown interstitial or rewarded ad closes by itself
  // after this many real seconds (>= 0), as if the player had closed it.
  double headlessCloseSeconds = 1.0;
  double videoSeconds = 5.0;  // real seconds a video plays before it finishes, >= 0
  // GUI pixels per ad unit, > 0: ad sizes and x, y positions are in ad
  // units (the networks' density-independent pixels).
  float pixelsPerUnit = 1;
  Reward reward{"coins", 10};  // what every rewarded ad grants
  bool videoSupported = true;  // what VideoAds::isSupported answers
  // Read when the video network is initialised.
  std::vector<VideoPlacement> videoPlacements{{"video", true}, {"rewardedVideo", false}};
  std::string defaultVideoPlacement = "video";

  bool showsPlaceholders() const { return drawOverlay && !instant; }
};

// --- sizes, positions, requests --------------------------------------------

struct AdSize {
  static constexpr int kFullWidth = -1;  // as wide as the screen
  int width = 320;                       // ad units, or kFullWidth
  int height = 50;                       // ad units

  static constexpr AdSize banner() { return {320, 50}; }
  static constexpr AdSize largeBanner() { return {320, 100}; }
  static constexpr AdSize mediumRectangle() { return {300, 250}; }
  static constexpr AdSize smartBanner() { return {kFullWidth, 50}; }

  bool fullWidth() const { return width == kFullWidth; }
  bool valid() const { return (width > 0 || fullWidth()) && height > 0; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

// Named banner positions. Top and Bottom are centred across; Center is
// centred both ways.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A position given as x, y: ad units from the top-left corner of the screen.
struct AdPoint {
  int x = 0;
  int y = 0;
};

enum class Gender { Unknown, Male, Female };

// What a load asks for. A value: made by AdRequest::Builder, copied freely.
// The local networks record it (a request from a test device shows a test
// ad) and fill it the same way whatever it holds.
class AdRequest {
 public:
  class Builder;

  const std::vector<std::string>& testDevices() const { return testDevices_; }
  const std::vector<std::string>& keywords() const { return keywords_; }
  Gender gender() const { return gender_; }
  std::optional<bool> childDirected() const { return childDirected_; }  // nullopt: not tagged either way
  bool fromTestDevice() const { return !testDevices_.empty(); }

 private:
  std::vector<std::string> testDevices_;
  std::vector<std::string> keywords_;
  Gender gender_ = Gender::Unknown;
  std::optional<bool> childDirected_;
};

class AdRequest::Builder {
 public:
  // An empty id or keyword is left out with a warning; a repeated one is kept once.
  Builder& addTestDevice(std::string_view deviceId);
  Builder& addKeyword(std::string_view keyword);
  Builder& setGender(Gender gender);
  Builder& tagForChildDirectedTreatment(bool childDirected);
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// A rectangle in GUI pixels from the top-left corner of the screen.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// --- banners ----------------------------------------------------------------

// A banner at a fixed place. It appears once a load fills (hidden if hide()
// came first) and stays until destroy(); loading again refreshes it.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(detail::MadeByService, std::weak_ptr<detail::Core> core, std::string unitId, AdSize size,
             std::variant<AdPosition, AdPoint> place);

  void loadAd(const AdRequest& request);
  void show();     // visible once loaded
  void hide();     // fine before any show or load
  void destroy();  // for good: later calls are ignored, pending events dropped

  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  bool isLoaded() const { return loaded_; }
  bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool isDestroyed() const { return destroyed_; }
  bool showsTestAd() const { return testAd_; }
  // Where it sits on a screen of that size, in GUI pixels.
  PixelRect frame(int screenWidth, int screenHeight, float pixelsPerUnit) const;

  Event<> onAdLoaded;
  Event<const std::string&> onAdFailedToLoad;  // the reason

 private:
  void finishLoad(std::uint64_t ticket, const std::optional<std::string>& failure, bool testAd);

  std::weak_ptr<detail::Core> core_;
  std::string unitId_;
  AdSize size_;
  std::variant<AdPosition, AdPoint> place_;
  std::uint64_t loadTicket_ = 0;  // a newer load or destroy() makes older results stale
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool testAd_ = false;
};

// --- interstitials and rewarded ads -----------------------------------------

// An ad that covers the screen until the player closes it: loaded once,
// shown once. After it closes it is spent; load it again to show again.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;

  void loadAd(const AdRequest& request);  // refused while it shows
  bool isLoaded() const { return state_ == State::Loaded; }
  bool isShowing() const { return state_ == State::Showing; }
  // Only a loaded ad shows; otherwise nothing opens (see each kind).
  void show();

  const std::string& unitId() const { return unitId_; }
  bool showsTestAd() const { return testAd_; }
  virtual std::string_view kindName() const = 0;  // for labels and log lines

  Event<> onAdLoaded;
  Event<const std::string&> onAdFailedToLoad;  // the reason
  Event<> onAdOpening;
  Event<> onAdClosed;

 protected:
  FullScreenAd(std::weak_ptr<detail::Core> core, std::string unitId);

 private:
  friend struct detail::Core;
  enum class State { Idle, Loading, Loaded, Showing };

  // What each kind does when asked to show while not loaded.
  virtual void refuseShow(detail::Core& core, const std::string& reason) = 0;
  // Raised as it closes, before onAdClosed; `clickedThrough`: the player
  // tapped the ad itself rather than its close label.
  virtual void raiseClosing(const detail::Core& core, bool clickedThrough) = 0;

  void finishLoad(std::uint64_t ticket, const std::optional<std::string>& failure, bool testAd);
  void closeNow(detail::Core& core, bool clickedThrough);

  std::weak_ptr<detail::Core> core_;
  std::string unitId_;
  State state_ = State::Idle;
  std::uint64_t ticket_ = 0;  // a newer load or show makes older letters stale
  bool testAd_ = false;
};

// Shown while not loaded: nothing happens but a warning in the log.
class InterstitialAd final : public FullScreenAd {
 public:
  InterstitialAd(detail::MadeByService, std::weak_ptr<detail::Core> core, std::string unitId);
  std::string_view kindName() const override { return "interstitial"; }

  Event<> onAdLeavingApplication;  // the player tapped the ad itself

 private:
  void refuseShow(detail::Core& core, const std::string& reason) override;
  void raiseClosing(const detail::Core& core, bool clickedThrough) override;
};

// Shown while not loaded: onAdFailedToShow, in a later frame.
class RewardedAd final : public FullScreenAd {
 public:
  RewardedAd(detail::MadeByService, std::weak_ptr<detail::Core> core, std::string unitId);
  std::string_view kindName() const override { return "rewarded ad"; }

  Event<const std::string&> onAdFailedToShow;  // the reason
  // The local network has nothing to watch: the reward is earned as the
  // player closes the ad, just before onAdClosed (never in the instant
  // form, where the ad is closed at once).
  Event<const Reward&> onUserEarnedReward;

 private:
  void refuseShow(detail::Core& core, const std::string& reason) override;
  void raiseClosing(const detail::Core& core, bool clickedThrough) override;
};

// --- the video network ------------------------------------------------------

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;  // may be empty
  // When set, the callback is dropped once this object is destroyed.
  std::shared_ptr<LifeAnchor> owner;

  // A callback on an object (a component) that is skipped once it is gone.
  template <class T> static ShowOptions calling(T& target, void (T::*op)(ShowResult)) {
    ShowOptions options;
    options.owner = target.anchor();
    options.resultCallback = [&target, op](ShowResult result) { (target.*op)(result); };
    return options;
  }
};

// Placements fill AdsSettings::fillLatencySeconds after initialize() and
// again after each show. One video plays at a time, for
// AdsSettings::videoSeconds, unless the player skips a skippable one.
class VideoAds {
 public:
  explicit VideoAds(detail::Core& core) : core_(core) {}
  VideoAds(const VideoAds&) = delete;
  VideoAds& operator=(const VideoAds&) = delete;

  bool isSupported() const;
  // An empty game id, or a device not supported, is refused with a
  // warning. Initialising again with the same id changes nothing.
  void initialize(std::string_view gameId, bool testMode);
  bool isInitialized() const { return !gameId_.empty(); }
  bool testMode() const { return testMode_; }

  bool isReady() const;                             // the default placement
  bool isReady(std::string_view placementId) const;  // an empty id is never ready
  // A placement not ready gives Failed; so does a show while one plays.
  void show();  // the default placement, no callback
  void show(std::string_view placementId, ShowOptions options = {});
  bool isShowing() const { return playing_.has_value(); }

  // The player's skip: true when a skippable video was playing (its
  // Skipped result comes in a later frame).
  bool skip();

  // What plays, for the overlay.
  struct Playing {
    std::string placementId;
    bool skippable = true;
    double startedAt = 0;  // realtimeSinceStartup
    bool skipRequested = false;
    ShowOptions options;
    std::uint64_t ticket = 0;
  };
  const std::optional<Playing>& playing() const { return playing_; }

 private:
  struct Placement {
    VideoPlacement config;
    bool ready = false;
    std::uint64_t fillTicket = 0;
  };

  Placement* find(std::string_view placementId);
  const Placement* find(std::string_view placementId) const;
  void refill(Placement& placement);
  void fail(ShowOptions options, const std::string& reason);
  void end(std::uint64_t ticket, ShowResult result);
  void deliver(const ShowOptions& options, ShowResult result);

  detail::Core& core_;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<Placement> placements_;
  std::optional<Playing> playing_;
  std::uint64_t nextTicket_ = 1;
};

// --- the mediation network --------------------------------------------------

struct ModuleEvent {
  enum class Kind { Closed, Loaded, Cached, Failed } kind = Kind::Loaded;
  std::string placement;
  std::string error;    // Failed only
  bool cached = false;  // Failed only: whether a cached module is still there
};

// Module events of the mediation network. The local network has no
// modules of its own: it raises what is posted (tools, tests), in a later
// frame like every other network event.
class MediationNetwork {
 public:
  explicit MediationNetwork(detail::Core& core) : core_(core) {}
  MediationNetwork(const MediationNetwork&) = delete;
  MediationNetwork& operator=(const MediationNetwork&) = delete;

  void post(ModuleEvent event);

  Event<const std::string&> onModuleClosed;                          // placement
  Event<const std::string&> onModuleLoaded;                          // placement
  Event<const std::string&> onModuleCached;                          // placement
  Event<const std::string&, const std::string&, bool> onModuleFailed;  // placement, error, cached

 private:
  void raise(const ModuleEvent& event);
  detail::Core& core_;
};

// --- the overlay ------------------------------------------------------------

// One placeholder rectangle of the overlay, drawn as a quad with its label
// written inside it.
struct OverlayRect {
  enum class Role { Banner, FullScreenAd, CloseLabel, VideoPanel, Countdown, SkipButton };
  Role role = Role::Banner;
  PixelRect rect;
  Color color;
  std::string label;
};

// --- the service ------------------------------------------------------------

class AdsService : public WorldService {
 public:
  explicit AdsService(World& world);
  ~AdsService() override;

  const AdsSettings& settings() const;
  // Values out of range are brought into range; the returned message (also
  // logged as a warning) says which. Reseeds the failure draws.
  std::optional<std::string> configure(AdsSettings settings);

  // --- the mobile ads network ---
  // Loads work before this too; the id is only recorded (empty: a warning).
  void initialize(std::string_view appId);
  const std::string& appId() const { return appId_; }
  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);
  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPoint position);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> createRewardedAd(std::string unitId);

  VideoAds& video() { return *video_; }
  MediationNetwork& mediation() { return *mediation_; }

  // --- the overlay ---
  // What was drawn in the last GUI pass, bottom first; empty while
  // AdsSettings::drawOverlay is off.
  const std::vector<OverlayRect>& overlay() const;
  // The input layer offers each tap (GUI pixels) here first: true when the
  // overlay took it. On a full-screen ad the close label closes it and
  // anywhere else counts as a click through; on a video the skip button
  // skips; a banner swallows taps. Nothing is taken while the overlay is off.
  bool tapOverlay(float x, float y);
  // Closes what is on top, as the close label or the skip button would:
  // while a video plays, skips it (false when it is not skippable);
  // otherwise closes the newest full-screen ad (false when none shows).
  // Works with the overlay off too.
  bool closeTopAd();

 private:
  std::shared_ptr<BannerView> makeBanner(std::string unitId, AdSize size, std::variant<AdPosition, AdPoint> place);

  std::shared_ptr<detail::Core> core_;
  std::unique_ptr<VideoAds> video_;
  std::unique_ptr<MediationNetwork> mediation_;
  std::string appId_;
  World& world_;
  World::HookId deliveryHook_ = 0;
  World::HookId overlayHook_ = 0;
};

}  // namespace engine::ads
