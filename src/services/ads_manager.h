#pragma once
// AdsManager: the one owner of both ad networks. It initialises them, keeps
// one interstitial and one rewarded ad loaded, and offers the show and hide
// operations the menus and battle screens call through `Instance`. Rewards
// only write log lines: nothing is granted.
//
// Unit identifiers, the video game identifier, the identifier the mobile
// network is initialised with and the published test units come from
// assets/config/ads.json; a field the scene sets wins over the file.
//
// Ad: a log-only listener for the mediation network's module events.

#include <memory>
#include <string>
#include <variant>

#include "platform/ads/ads.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class AdsManager : public engine::Component {
  ENGINE_COMPONENT(AdsManager, engine::Component)

  static inline engine::Ref<AdsManager> Instance;  // the single live instance
  bool isTesting = false;  // every format uses its published test unit
  std::string BannerViewLeft_Android;
  std::string BannerViewRight_Android;
  std::string Smart_Android;
  std::string Medium_Rectangle_Android;
  std::string Interstitial_Android;
  std::string Rewarded_Android;
  std::string Vidra_Id_Android;
  std::string admob_banner;        // the banner unit last used
  std::string admob_interstitial;  // first the initialisation id, then the interstitial unit in use
  std::string admob_rewarded_video;
  std::string vidra_id;
  std::shared_ptr<engine::ads::BannerView> bannerViewleft, bannerViewright, Smart, Medium_Rectangle;
  std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
  std::shared_ptr<engine::ads::InterstitialAd> interstitial;

  // Published test units, one per format (all four banner slots share one).
  struct TestUnits {
    std::string banner, interstitial, rewarded;
  } testUnits;

  void Awake() override;
  void Start() override;

  void Show_AdmobBanner_Smart();
  void Show_AdmobBannerLeft();
  void Show_AdmobBannerRight();
  void Show_AdmobBanner_MediumRectangle();
  void Hide_Admob_Banner_Smart();
  void Hide_Admob_BannerLeft();
  void Hide_Admob_BannerRight();
  void Hide_Admob_Banner_Medium_Rectangle();
  void Show_Admob_Banner_Panel();
  void Hide_Admob_Banner_Panel();
  void Show_AdmobInterstitial();
  void Show_AdmobRewardedAd();
  void Show_Vidra_Skippable();
  void Show_Vidra_Rewarded_Video();
  // An empty zone is the default placement; a null callback is
  // DefaultAdCallBackHandler.
  void ShowVideoAd(std::function<void(engine::ads::ShowResult)> callback, const std::string& zone);
  void Show_Vidra_Prority_ChartBoost() {}

  void RequestAdmobInterstitial();
  void CreateAndLoadRewardedAd();
  engine::ads::AdRequest CreateAdRequest() const;
  void InitializeVidraAds();

  engine::Routine ShowAdWhenReady();
  engine::Routine WaitForAdEditor();
  void DefaultAdCallBackHandler(engine::ads::ShowResult result);
  void FuelRewardCallBack(engine::ads::ShowResult result);

 private:
  using Place = std::variant<engine::ads::AdPosition, engine::ads::AdPoint>;
  static engine::ads::AdsService* network();
  void loadSettings();
  void showBanner(std::shared_ptr<engine::ads::BannerView>& slot, const std::string& unit, engine::ads::AdSize size,
                  Place place);
  static void hideBanner(std::shared_ptr<engine::ads::BannerView>& slot);
  void watchInterstitial();
  void watchRewardedAd();

  void HandleInterstitialClosed();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialOpened();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const engine::ads::Reward& reward);
  void HandleRewardedAdClosed();

  bool duplicate_ = false;  // a later scene's copy: it removes itself and does nothing
};

class Ad : public engine::Component {
  ENGINE_COMPONENT(Ad, engine::Component)

  void Start() override;

  void onModuleClosedEvent(const std::string& placement);
  void onModuleLoadedEvent(const std::string& placement);
  void onModuleCachedEvent(const std::string& placement);
  void onModuleFailedEvent(const std::string& placement, const std::string& error, bool cached);
};
