#include "app/window_loop.h"

#include <algorithm>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/log/log.h"

namespace app {
namespace {

constexpr int kBackgroundWaitMs = 100;        // how long a held game sleeps between looks at its events
constexpr double kTimeTolerance = 1e-9;       // seconds
// With vsync the loop waits a little less than a frame, so the swap, not
// the sleep, meets the display; a driver that only claims vsync still
// stays near 60 frames per second.
constexpr double kVsyncSlack = 0.003;  // seconds

}  // namespace

WindowLoop::WindowLoop(const Options& options, engine::World& world, FrameFeed feed)
    : options_(options), world_(world), feed_(std::move(feed)), timer_(world), shots_(options.screenshots) {
  std::stable_sort(shots_.begin(), shots_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

WindowLoop::~WindowLoop() {
  renderer_.reset();  // before its GL context goes
  if (heldInBackground_) engine::Audio::setPaused(false);
}

std::unique_ptr<WindowLoop> WindowLoop::open(const Options& options, engine::World& world, FrameFeed feed) {
  const bool replaying = static_cast<bool>(feed);
  std::unique_ptr<WindowLoop> loop(new WindowLoop(options, world, std::move(feed)));
  engine::WindowOptions windowOptions{options.width, options.height, options.fullscreen, options.vsync};
  windowOptions.recording = !options.screenshots.empty() || replaying;
  loop->window_ = engine::Window::open(windowOptions);
  if (!loop->window_) return nullptr;
  loop->renderer_ = engine::GlRenderer::create(world.assetsDir(), loop->window_->isGles());
  if (!loop->renderer_) return nullptr;
  return loop;
}

int WindowLoop::run(const std::function<bool()>& runIsOver) {
  last_ = std::chrono::steady_clock::now();
  while (!runIsOver() && !window_->closeRequested()) {
    window_->pollEvents(feed_ ? nullptr : engine::input::Input::current());
    if (window_->inBackground()) {
      holdInBackground();
      continue;
    }
    if (heldInBackground_) {
      engine::Audio::setPaused(false);
      heldInBackground_ = false;
      last_ = std::chrono::steady_clock::now();  // the time away is not game time
      engine::log::info("window back: the game goes on");
    }
    frame(nextFrameSeconds());
    if (!shots_.empty() && nextShot_ == shots_.size()) break;
  }
  reportMissedScreenshots();
  return shotFailed_ ? 1 : 0;
}

// A run that ends first (the battle over, --seconds, the window closed) must not look as if it saved them.
void WindowLoop::reportMissedScreenshots() {
  for (std::size_t i = nextShot_; i < shots_.size(); ++i) {
    engine::log::error("screenshot at game time ", shots_[i].time, " s not taken: the run ended at ",
                       world_.clock().time(), " s");
    shotFailed_ = true;
  }
}

void WindowLoop::holdInBackground() {
  if (!heldInBackground_) {
    engine::Audio::setPaused(true);
    heldInBackground_ = true;
    engine::log::info("window minimised or unfocused: the game holds still");
  }
  window_->waitEvents(engine::input::Input::current(), kBackgroundWaitMs);
}

// Screenshot runs step a fixed time, so one seed gives one picture; a
// replay steps its recorded times, at their pace unless it takes pictures;
// otherwise the frame lasts what it really lasted, paced to 60 per second.
double WindowLoop::nextFrameSeconds() {
  if (feed_) {
    const double seconds = feed_();
    if (shots_.empty()) paceTo(seconds);
    return seconds;
  }
  if (!shots_.empty()) return kFrameSeconds;
  const double pace = window_->vsync() ? kFrameSeconds - kVsyncSlack : kFrameSeconds;
  paceTo(pace);
  return std::chrono::duration<double>(last_ - previous_).count();
}

void WindowLoop::paceTo(double seconds) {
  std::this_thread::sleep_until(last_ + std::chrono::duration<double>(seconds));
  previous_ = std::exchange(last_, std::chrono::steady_clock::now());
}

void WindowLoop::frame(double seconds) {
  timer_.stepBegins();
  world_.step(seconds);
  timer_.stepEnds();
  toggleOverlay();
  renderer_->setOverlayText(overlay_ ? timer_.overlayText() : std::string());
  renderer_->render(world_);
  takeDueScreenshots();
  window_->swapBuffers();
  timer_.renderEnds();
}

void WindowLoop::toggleOverlay() {
  if (auto* input = engine::input::Input::current(); input && input->keyPressed(engine::input::Key::F3)) overlay_ = !overlay_;
}

void WindowLoop::takeDueScreenshots() {
  const double now = world_.clock().time();
  while (nextShot_ < shots_.size() && now + kTimeTolerance >= shots_[nextShot_].time) {
    const Options::Screenshot& shot = shots_[nextShot_++];
    const std::string error = engine::render::writePng(shot.out, renderer_->readFrame());
    if (error.empty()) {
      engine::log::info("screenshot at game time ", now, " s saved to ", shot.out.string());
    } else {
      engine::log::error("screenshot at ", shot.time, " s not saved: ", error);
      shotFailed_ = true;
    }
  }
}

}  // namespace app
