/*
 * Offers gold for a rewarded video and tells the player how it ended. WatchVideo hands a callback
 * to the ads manager, and a missing manager counts as a failed video, so payment and status text
 * are both settled in VideoEnded. Showing the dialog again puts the offer text back.
 */
#include "menus/screens/free_coins_offer.h"

#include <string>

#include "menus/screens/store_inventroy.h"
#include "platform/ads/ads.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"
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
  if (ref_status) ref_status->text = engine::Localization::text("key_freeCoinsOffer", std::to_string(coins));
}

void FreeCoinsOffer::WatchVideo() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return VideoEnded(engine::ads::ShowResult::Failed);
  // The video can end after this component is gone, so the callback keeps a Ref and tests it; a
  // captured this could dangle.
  engine::Ref<FreeCoinsOffer> self(this);
  ads->ShowVideoAd(
      [self](engine::ads::ShowResult result) {
        if (self) self->VideoEnded(result);
      },
      kZone);
}

void FreeCoinsOffer::VideoEnded(engine::ads::ShowResult result) {
  using engine::ads::ShowResult;
  // Paid before the label is checked, so a dialog without a status text still pays.
  if (result == ShowResult::Finished) inventory::addGold(coins);
  if (!ref_status) return;
  if (result == ShowResult::Finished) ref_status->text = engine::Localization::text("key_freeCoinsEarned", std::to_string(coins));
  else if (result == ShowResult::Skipped) ref_status->text = engine::Localization::text("key_freeCoinsSkipped");
  else ref_status->text = engine::Localization::text("key_freeCoinsNone");
}
