/*
 * Gives the ad tests a world they step by hand and a journal that turns ad events into strings, so
 * that a test can compare a whole sequence at once. A test watches an ad under a short name, calls
 * it, steps frames and then compares what take() returns. The ads service belongs to the world, so
 * its events come only as the world is stepped.
 */
#pragma once
// A world with the local ad networks, stepped by hand at 60 frames per
// second, and a journal of every ad event in the order it arrived.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace adstest {

using namespace engine::ads;
using Entries = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60.0;

// Records events as "<name>:<event>" ("inter:closed", "reward:reward fuel 3").
class Journal {
 public:
  void watch(BannerView& ad, const std::string& name) {
    note(ad.onAdLoaded, name + ":loaded");
    noteText(ad.onAdFailedToLoad, name + ":failed ");
  }
  void watch(InterstitialAd& ad, const std::string& name) {
    watchFullScreen(ad, name);
    note(ad.onAdLeavingApplication, name + ":left");
  }
  void watch(RewardedAd& ad, const std::string& name) {
    watchFullScreen(ad, name);
    noteText(ad.onAdFailedToShow, name + ":failedToShow ");
    ad.onUserEarnedReward.add(this, [this, name](const Reward& r) {
      entries_.push_back(engine::log::cat(name, ":reward ", r.type, " ", r.amount));
    });
  }
  ShowOptions videoOptions(const std::string& name) {
    ShowOptions options;
    options.resultCallback = [this, name](ShowResult result) { entries_.push_back(name + ":" + resultName(result)); };
    return options;
  }

  static std::string resultName(ShowResult result) {
    switch (result) {
      case ShowResult::Failed: return "Failed";
      case ShowResult::Skipped: return "Skipped";
      case ShowResult::Finished: return "Finished";
    }
    return "?";
  }

  const Entries& entries() const { return entries_; }
  // Hands over the entries and leaves the journal empty, so each check sees only what arrived
  // since the last take().
  Entries take() { return std::exchange(entries_, {}); }

 private:
  void watchFullScreen(FullScreenAd& ad, const std::string& name) {
    note(ad.onAdLoaded, name + ":loaded");
    noteText(ad.onAdFailedToLoad, name + ":failed ");
    note(ad.onAdOpening, name + ":opening");
    note(ad.onAdClosed, name + ":closed");
  }
  // The entry is captured by value, since the listener outlives this call.
  void note(engine::Event<>& event, std::string entry) {
    event.add(this, [this, entry] { entries_.push_back(entry); });
  }
  void noteText(engine::Event<const std::string&>& event, std::string prefix) {
    event.add(this, [this, prefix](const std::string& text) { entries_.push_back(prefix + text); });
  }

  Entries entries_;
};

class AdsTest : public testing::Test {
 protected:
  // Runs after the members are built, so lines logged while the world was made are dropped too,
  // and searches of the log find only what the test caused.
  AdsTest() { engine::log::clearCaptured(); }

  // Changes a copy of the current settings, so the fields left alone keep their values. A returned
  // message means a value was out of range, and that fails the test.
  void configure(const std::function<void(AdsSettings&)>& change) {
    AdsSettings settings = ads.settings();
    change(settings);
    ASSERT_EQ(ads.configure(settings), std::nullopt);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Whole frames covering `seconds` of real time.
  void stepFor(double seconds) { step(std::max(1, static_cast<int>(std::ceil(seconds / kFrame - 1e-6)))); }

  void readyVideo() {
    ads.video().initialize("game-1", false);
    // stepFor() takes at least one frame, so a latency of 0 still gets the frame in which the fill
    // arrives.
    stepFor(ads.settings().fillLatencySeconds);
    ASSERT_TRUE(ads.video().isReady());
  }

  static AdRequest plainRequest() { return AdRequest::Builder().build(); }

  // Must stay above ads, which is initialised from it.
  engine::World world{engine::WorldOptions{}};
  AdsService& ads = world.service<AdsService>();
  Journal journal;
};

}  // namespace adstest
