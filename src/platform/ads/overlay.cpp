// The placeholders the local networks show: banners as labelled
// rectangles, full-screen ads over everything with a close label, and a
// video panel with its countdown and skip button (the video on top, as it
// comes from its own network).

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ads_core.h"
#include "platform/render/gui.h"
#include "platform/render/screen.h"

namespace engine::ads::detail {
namespace {

// Sizes of the overlay's own boxes, in ad units.
constexpr float kCloseWidth = 240, kCloseHeight = 56, kCloseBottomMargin = 40;
constexpr float kButtonWidth = 160, kCountdownWidth = 120, kButtonHeight = 56, kButtonMargin = 24;

constexpr Color kBannerColor{0.78f, 0.78f, 0.80f, 0.95f};
constexpr Color kFullScreenColor{0.08f, 0.08f, 0.10f, 0.96f};
constexpr Color kVideoColor{0, 0, 0, 1};
constexpr Color kBoxColor{0.90f, 0.90f, 0.90f, 1};
constexpr Color kCountdownColor{0.25f, 0.25f, 0.28f, 1};
constexpr Color kDarkLabel{0.05f, 0.05f, 0.05f, 1};  // on the light boxes
constexpr Color kLightLabel{0.95f, 0.95f, 0.95f, 1};  // on the dark panels
constexpr float kLabelSize = 20;                      // ad units

// A test banner with id "menu" reads "test banner: menu".
std::string adLabel(std::string_view kind, std::string_view id, bool test) {
  std::string label = test ? "test " : "";
  label += kind;
  label += ": ";
  label += id;
  return label;
}

PixelRect fullScreen(int width, int height) {
  return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void addBanners(Core& core, int width, int height) {
  // Banners come in the order they were made, so where two overlap the later one is painted over
  // the earlier.
  for (const auto& banner : core.liveBanners()) {
    if (!banner->isVisible()) continue;
    core.overlay.push_back({OverlayRect::Role::Banner, banner->frame(width, height, core.settings.pixelsPerUnit),
                            kBannerColor, adLabel("banner", banner->unitId(), banner->showsTestAd())});
  }
}

void addFullScreenAds(Core& core, int width, int height) {
  const float unit = core.settings.pixelsPerUnit;
  // Bottom first: every panel covers the whole screen, including the close label of the ad below,
  // which leaves the last entry on top. That is also the one closeTopAd() takes.
  for (const auto& ad : core.openAds) {
    core.overlay.push_back({OverlayRect::Role::FullScreenAd, fullScreen(width, height), kFullScreenColor,
                            adLabel(ad->kindName(), ad->unitId(), ad->showsTestAd())});
    core.overlay.push_back(
        {OverlayRect::Role::CloseLabel, closeLabelBox(width, height, unit), kBoxColor, "tap to close"});
  }
}

void addVideo(Core& core, const VideoAds& video, int width, int height) {
  if (!video.playing()) return;
  const VideoAds::Playing& playing = *video.playing();
  const float unit = core.settings.pixelsPerUnit;
  // Held at zero, so a video that runs past its length for a moment never shows a negative count.
  const double left = std::max(0.0, core.settings.videoSeconds - (core.now() - playing.startedAt));
  core.overlay.push_back({OverlayRect::Role::VideoPanel, fullScreen(width, height), kVideoColor,
                          adLabel("video", playing.placementId, video.testMode())});
  // Rounded up, so 11.5 seconds left reads "12" and "0" appears only when the time is up. The tiny
  // subtraction keeps a rounding error from adding a second: 5.0000000001 reads "5", not "6".
  core.overlay.push_back({OverlayRect::Role::Countdown, countdownBox(width, height, unit), kCountdownColor,
                          std::to_string(static_cast<int>(std::ceil(left - 1e-9)))});
  if (playing.skippable)
    core.overlay.push_back({OverlayRect::Role::SkipButton, skipButtonBox(width, height, unit), kBoxColor, "skip"});
}

// Picks the label colour; the roles not named here are light boxes and get dark text.
bool darkPanel(OverlayRect::Role role) {
  return role == OverlayRect::Role::FullScreenAd || role == OverlayRect::Role::VideoPanel ||
         role == OverlayRect::Role::Countdown;
}

// A banner only swallows the tap, so that it does not reach the game beneath; no event is raised
// and nothing closes.
bool tapBanner(Core& core, float x, float y) {
  const int width = Screen::width(), height = Screen::height();
  for (const auto& banner : core.liveBanners())
    if (banner->isVisible() && banner->frame(width, height, core.settings.pixelsPerUnit).contains(x, y)) return true;
  return false;
}

}  // namespace

// Ad units become pixels here, with y counted down from the top edge. A 320 x 50 banner at Bottom
// on a 1080 x 1920 screen with 2 pixels per unit is 640 x 100 and sits at x 220, y 1820.
PixelRect bannerFrame(AdSize size, const std::variant<AdPosition, AdPoint>& place, int width, int height,
                      float pixelsPerUnit) {
  const float w = size.fullWidth() ? static_cast<float>(width) : static_cast<float>(size.width) * pixelsPerUnit;
  const float h = static_cast<float>(size.height) * pixelsPerUnit;
  // A point is the banner's top left corner in ad units; it is not held inside the screen.
  if (const auto* point = std::get_if<AdPoint>(&place))
    return {static_cast<float>(point->x) * pixelsPerUnit, static_cast<float>(point->y) * pixelsPerUnit, w, h};
  // These are the offsets that put the banner flush with the right and bottom edges; half of one
  // centres it. At full width `right` is 0, so the left, middle and right places coincide.
  const float right = static_cast<float>(width) - w, bottom = static_cast<float>(height) - h;
  switch (std::get<AdPosition>(place)) {
    case AdPosition::Top: return {right / 2, 0, w, h};
    case AdPosition::Bottom: return {right / 2, bottom, w, h};
    case AdPosition::TopLeft: return {0, 0, w, h};
    case AdPosition::TopRight: return {right, 0, w, h};
    case AdPosition::BottomLeft: return {0, bottom, w, h};
    case AdPosition::BottomRight: return {right, bottom, w, h};
    case AdPosition::Center: return {right / 2, bottom / 2, w, h};
  }
  return {0, 0, w, h};
}

// Centred near the bottom. On 1080 x 1920 pixels at 2 per unit the box is 480 x 112 at x 300, y
// 1728, which leaves 80 pixels below it.
PixelRect closeLabelBox(int width, int height, float unit) {
  const float w = kCloseWidth * unit, h = kCloseHeight * unit;
  return {(static_cast<float>(width) - w) / 2, static_cast<float>(height) - h - kCloseBottomMargin * unit, w, h};
}

// Top right, opposite the countdown: at 1080 pixels wide and 2 per unit it is 320 wide and starts
// at x 712, with 48 pixels of margin.
PixelRect skipButtonBox(int width, int, float unit) {
  const float w = kButtonWidth * unit, margin = kButtonMargin * unit;
  return {static_cast<float>(width) - w - margin, margin, w, kButtonHeight * unit};
}

PixelRect countdownBox(int, int, float unit) {
  const float margin = kButtonMargin * unit;
  return {margin, margin, kCountdownWidth * unit, kButtonHeight * unit};
}

// The order of the calls is the order of painting, and tapOverlay asks in the reverse order;
// change one and the other must follow, or taps go to something that is covered.
void rebuildOverlay(Core& core, const VideoAds& video) {
  const int width = Screen::width(), height = Screen::height();
  core.overlay.clear();
  addBanners(core, width, height);
  addFullScreenAds(core, width, height);
  addVideo(core, video, width, height);
}

void drawOverlay(const std::vector<OverlayRect>& overlay, float pixelsPerUnit) {
  // One style serves all labels, with only its colour set per item; the size scales with the
  // boxes, so text and box keep their proportion.
  GUI::TextStyle label{.font = {}, .size = kLabelSize * pixelsPerUnit, .anchor = GUI::TextAnchor::MiddleCenter};
  for (const auto& item : overlay) {
    GUI::drawQuad(item.rect.x, item.rect.y, item.rect.width, item.rect.height, item.color);
    if (item.label.empty()) continue;
    label.color = darkPanel(item.role) ? kLightLabel : kDarkLabel;
    GUI::drawText(item.rect.x, item.rect.y, item.rect.width, item.rect.height, item.label, label);
  }
}

// Returns whether the ads took the tap. The boxes are worked out anew by the functions that placed
// them for drawing, from the current screen size and settings, not read back from core.overlay.
bool tapOverlay(Core& core, VideoAds& video, float x, float y) {
  if (!core.settings.showsPlaceholders()) return false;
  const int width = Screen::width(), height = Screen::height();
  const float unit = core.settings.pixelsPerUnit;
  if (video.isShowing()) {
    if (skipButtonBox(width, height, unit).contains(x, y)) video.skip();
    return true;  // the video covers the screen
  }
  if (!core.openAds.empty()) {
    // Only the label is a plain close. A tap anywhere else on the ad closes it too, but counts as
    // clicking through, for which an interstitial also raises onAdLeavingApplication.
    const bool onCloseLabel = closeLabelBox(width, height, unit).contains(x, y);
    return core.closeTopAd(!onCloseLabel);
  }
  return tapBanner(core, x, y);
}

}  // namespace engine::ads::detail
