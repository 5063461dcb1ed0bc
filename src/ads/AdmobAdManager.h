#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/bannerView.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "services/AdNetwork.h"

namespace bl {

// The one ad manager of the run: keeps an ad of each full-screen format loaded, shows banners,
// interstitials, rewarded and app-open ads around the game's time scale, and pays rewards.
class AdmobAdManager : public Component {
public:
    // The network's published test units, used when a unit is left empty or test ads are on.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kTestRewardedInterstitialId =
        "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    // Our own tag on rewarded-interstitial requests.
    static constexpr const char* kRewardedInterstitialKeyword = "bluelight-police";
    static constexpr double kLoadingNoticeSeconds = 2.0;
    static constexpr double kAppOpenDelaySeconds = 0.15;
    static constexpr double kRewardedInterstitialReloadSeconds = 1.0;
    static constexpr double kBannerRetryFirstSeconds = 1.0;
    static constexpr double kBannerRetryMaxSeconds = 64.0;

    void awake() override;
    void onAppPause(bool paused) override;

    // ---- set-up and loading ----
    void InitAds();
    void onInitializationComp();
    void CreateBannerView();
    void CreateBannerViewCustom(int32_t index);
    void LoadBannerAd(int32_t index);
    void ListenToAdEvents(const std::shared_ptr<BannerAd>& platformBanner, int32_t index);
    void LoadInterstitialAd();
    void LoadAppOpenAd();
    void LoadRewardedInterstitialAd();
    void LoadRewardedAd();
    void RegisterReloadHandler(const std::shared_ptr<FullScreenAd>& ad);
    void RegisterEventHandlers(
        const std::shared_ptr<FullScreenAd>& ad);  // app-open, rewarded interstitial
    void RegisterVideoAdEventHandlers(const std::shared_ptr<FullScreenAd>& ad);

    // ---- display and rewards ----
    void ShowAdmobInterstitialAd();
    void ShowRewardedVideoAd();
    void ShowRewardedInterstitialAd();
    void Show_RewardedVideoAd_RewardedIntersitialAd();
    void showBannerAd(int32_t index);
    void hideBanner(int32_t index);
    void adClosed();
    void rewardGarented();
    void failToLoadAd();
    void gotReward();
    // The close buttons of the two notices.
    void closeRewardGarentedPanel();
    void closeFailToLoadAdPanel();

    // ---- app-open on return from the background ----
    void DelayInAppOpen();
    void showAdmobAppOpenAd();
    void hideBannerAdsForAppOpen();
    void showBannersForAppOpenAd();

    // From a show request until its ad has closed or failed, or its no-ad path has restored the
    // time scale; later requests in that time are ignored.
    bool showInProgress() const { return showInProgress_; }

    static void registerClass(Registry& registry);

    Ref<SceneObject> blackScreen;
    Ref<SceneObject> loadingAdPanel;
    Ref<SceneObject> rewardGarentedPanel;
    Ref<SceneObject> failToLoadAdPanel;
    bool ShowTestAds = false;
    bool showLoadingAdsPanel = false;
    bool stopShowingAds = false;
    std::vector<bannerView> banner;
    std::vector<std::shared_ptr<BannerAd>> _bannerView;
    std::string interstitialAdID;
    std::string RewardeInterstitialAdID;
    bool wantToShowRewardedInterstitialAd = false;
    std::shared_ptr<FullScreenAd> _rewardedInterstitialAd;
    std::shared_ptr<FullScreenAd> _rewardedAd;
    std::string rewardedVideoID;
    bool wantToShowVideoAd = false;
    std::string appOpenAdID;
    bool showAppOpenAd = false;
    std::shared_ptr<FullScreenAd> appOpenAd;
    std::shared_ptr<FullScreenAd> _interstitialAd;
    bool isLoadingIntersitialAd = false;
    float currentTimeScale = 0;
    bool wentToBackground = false;
    bool isLoadingRewardedINtersitialAd = false;
    bool isLoadedRewardedIntersitialAd = false;

    static inline Ref<AdmobAdManager> instance;
    // What a rewarded video's reward pays: the garage sets it (the garage sees the ads; the ads
    // do not see the garage). Unset, a reward pays nothing but its log line.
    static inline std::function<void()> payReward;

private:
    Routine showInstersitialAd();
    Routine rewardedIntersitial();
    Routine showVideoAd();
    // The first stage shared by the three show routines; true when it waits for the notice.
    bool beginShow();
    Routine retryBanner(int32_t index, double delaySeconds);
    bool slotHasPlatformBanner(int32_t index) const;
    void onBannerLoadFailed(int32_t index, const AdError& error);
    void applyFallback(std::string& unitId, const char* testId) const;

    bool showInProgress_ = false;
    // Shown, and neither closed nor failed yet.
    bool rewardedInterstitialOnScreen_ = false;
    bool appOpenOnScreen_ = false;
    bool rewardedInterstitialEarned_ = false;  // the one on screen has paid its reward
    std::vector<double> bannerRetryDelay_;     // per slot: the wait before the next retry
    std::vector<bool> bannerRetryPending_;
};

}  // namespace bl
