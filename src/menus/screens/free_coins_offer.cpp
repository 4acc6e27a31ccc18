#include "menus/screens/free_coins_offer.h"

#include <string>

#include "menus/screens/store_inventroy.h"
#include "platform/ads/ads.h"
#include "platform/scene/reflect.h"
#include "services/ads_manager.h"

ENGINE_REFLECT(FreeCoinsOffer) {
  r.field("coins", &FreeCoinsOffer::coins);
  r.field("ref_status", &FreeCoinsOffer::ref_status);
  r.op("WatchVideo", &FreeCoinsOffer::WatchVideo);
}

namespace {
constexpr const char* kZone = "rewardedVideo";
}

void FreeCoinsOffer::OnEnable() {
  if (ref_status) ref_status->text = "Watch a short video to earn " + std::to_string(coins) + " coins.";
}

void FreeCoinsOffer::WatchVideo() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return VideoEnded(engine::ads::ShowResult::Failed);
  engine::Ref<FreeCoinsOffer> self(this);
  ads->ShowVideoAd(
      [self](engine::ads::ShowResult result) {
        if (self) self->VideoEnded(result);
      },
      kZone);
}

void FreeCoinsOffer::VideoEnded(engine::ads::ShowResult result) {
  using engine::ads::ShowResult;
  if (result == ShowResult::Finished) inventory::addGold(coins);
  if (!ref_status) return;
  if (result == ShowResult::Finished) ref_status->text = "You earned " + std::to_string(coins) + " coins!";
  else if (result == ShowResult::Skipped) ref_status->text = "The video was skipped: no coins this time.";
  else ref_status->text = "No video is available right now.";
}
