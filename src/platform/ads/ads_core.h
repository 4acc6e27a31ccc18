#pragma once
// Inside the local ad networks: the letters waiting for delivery, the fill
// draws, and what is on screen. Shared by the service (which owns it) and
// the ads (which hold it weakly, as they may outlive the world).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ads/ads.h"

namespace engine::ads::detail {

// Work due at a real time, run from the per-frame hook and never in the
// frame it was posted in, oldest due first.
class Mailbox {
 public:
  void post(double due, std::int64_t postedInFrame, std::function<void()> letter);
  // Runs what is due; letters posted meanwhile wait for a later frame.
  void deliverDue(double now, std::int64_t frame);
  bool empty() const { return letters_.empty(); }

 private:
  struct Letter {
    double due;
    std::int64_t postedInFrame;
    std::uint64_t order;
    std::function<void()> run;
  };
  std::vector<Letter> letters_;
  std::uint64_t nextOrder_ = 0;
};

struct Core {
  explicit Core(World& world) : world(world) {}

  World& world;
  AdsSettings settings;
  std::mt19937_64 rng{1};
  Mailbox mailbox;
  std::vector<std::weak_ptr<BannerView>> banners;      // every banner made, pruned as they go
  std::vector<std::shared_ptr<FullScreenAd>> openAds;  // shown and not yet closed, bottom first
  std::vector<OverlayRect> overlay;                    // the last GUI pass

  double now() const { return world.clock().realtimeSinceStartup(); }
  // Runs `letter` from the hook `delaySeconds` of real time from now, and
  // at the earliest in the next frame.
  void post(double delaySeconds, std::function<void()> letter);

  // A load: `done` gets nullopt when it fills, else the reason it failed.
  using FillDone = std::function<void(const std::optional<std::string>& failure)>;
  void requestFill(std::string_view unitId, FillDone done);

  std::vector<std::shared_ptr<BannerView>> liveBanners();
  void open(const std::shared_ptr<FullScreenAd>& ad, std::uint64_t showTicket);
  bool closeTopAd(bool clickedThrough);

 private:
  bool drawFailure();
};

// Where things sit on a screen of width x height GUI pixels.
PixelRect bannerFrame(AdSize size, const std::variant<AdPosition, AdPoint>& place, int width, int height,
                      float pixelsPerUnit);
PixelRect closeLabelBox(int width, int height, float pixelsPerUnit);
PixelRect skipButtonBox(int width, int height, float pixelsPerUnit);
PixelRect countdownBox(int width, int height, float pixelsPerUnit);

// The overlay of this frame, from what shows now, into core.overlay.
void rebuildOverlay(Core& core, const VideoAds& video);
// Each rectangle as a quad with its label written inside it.
void drawOverlay(const std::vector<OverlayRect>& overlay, float pixelsPerUnit);
// A tap on the overlay as last drawn.
bool tapOverlay(Core& core, VideoAds& video, float x, float y);

// The one warning for an ad used after its world is gone.
void warnNoNetwork(std::string_view what);

}  // namespace engine::ads::detail
