/*
 * Keeps five kinds of ads loaded and shown for one manager component: banners, an interstitial, an
 * app-open ad, a rewarded interstitial and a rewarded ad. When the network is initialized the
 * loads go out; a load callback stores its ad and hangs event handlers on it; a show request
 * starts a routine that shows the stored ad, and the handlers for closing or failing end the show.
 * The interstitial and the two rewarded formats share showInProgress_, currentTimeScale and the
 * loading panel, taken in beginShow and given back in adClosed. The app-open ad stays outside that
 * and has its own on-screen flag and black cover. Callbacks hold a Ref to the manager and look it
 * up when they run, because they can arrive after it is gone.
 */
#include "ads/AdmobAdManager.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <type_traits>

#include "engine/CharConv.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "services/AppServices.h"
#include "startup/PreferenceKeys.h"

namespace bl {

namespace {

// The shortest text that reads back as the same value: 1, 0.5, 50.
template <class Number>
std::string shortestText(Number value) {
    char buffer[64];
    std::to_chars_result result;
    // The choice is made at compile time, so the branch that does not fit the number's type is
    // dropped.
    if constexpr (std::is_floating_point_v<Number>) {
        result = toChars(buffer, buffer + sizeof buffer, value);
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    // std::to_chars writes no terminating zero, so the end of the text has to come from
    // result.ptr.
    return std::string(buffer, result.ptr);
}

// A load can fail without an error, when no ad arrives; the log line then ends in an empty text.
std::string errorText(const std::optional<AdError>& error) {
    return error ? error->message : "";
}

// A panel may be unset or already gone; it is then skipped, so the callers need no checks of their
// own.
void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}

// Asked before each full-screen show. The pointer is empty until a load succeeds and after a
// destroy, and an ad that is held can still say that it cannot be shown.
bool canShow(const std::shared_ptr<FullScreenAd>& ad) {
    return ad && ad->canShowAd();
}

// An ad that arrives together with an error counts as a failed load and is not kept.
bool loaded(const std::shared_ptr<FullScreenAd>& ad, const std::optional<AdError>& error) {
    return ad && !error;
}

}  // namespace

// ---- set-up ----

void AdmobAdManager::awake() {
    // The first manager to wake takes the static instance; a later one does not replace it.
    if (!instance) instance = this;
    // The loaded ads and the handlers' Ref hang on this component. If a scene change took it away,
    // the callbacks would find nothing and the ads would be lost.
    object().setSurvivesSceneChanges();
    InitAds();
}

void AdmobAdManager::InitAds() {
    // The loads wait for this callback. It holds a Ref instead of the bare pointer, since the
    // manager may be destroyed before the network answers.
    AdNetwork::current().initialize([self = Ref<AdmobAdManager>(this)] {
        if (AdmobAdManager* m = self.get()) m->onInitializationComp();
    });
}

void AdmobAdManager::onInitializationComp() {
    Log::info("startInit");
    // Each of these calls checks its own switches, so nothing is filtered here.
    CreateBannerView();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
}

// Works on the field itself through the reference: once the test id is written, clearing
// ShowTestAds later does not bring the configured id back.
void AdmobAdManager::applyFallback(std::string& unitId, const char* testId) const {
    if (unitId.empty() || ShowTestAds) unitId = testId;
}

// ---- banners ----

void AdmobAdManager::CreateBannerView() {
    if (stopShowingAds) return;
    const auto count = static_cast<int32_t>(banner.size());
    for (int32_t i = 0; i < count; ++i) {
        Log::info(std::to_string(i) + " + " + std::to_string(count));
        Log::info("Creating Banner With Index" + std::to_string(i));
        // _bannerView runs parallel to banner by index. It is grown here because creation can turn
        // a slot down before sizing the list, and _bannerView[i] is read below in either case.
        if (_bannerView.size() < static_cast<std::size_t>(i) + 1) _bannerView.resize(i + 1);
        applyFallback(banner[i].BannerId, kTestBannerId);
        CreateBannerViewCustom(i);
        // The handlers go on before the load, so that an answer that comes at once is not missed.
        // A slot whose creation was refused holds null here, which ListenToAdEvents skips.
        ListenToAdEvents(_bannerView[i], i);
        LoadBannerAd(i);
    }
}

// Replaces the platform banner of one slot. The old one is destroyed before the size is examined,
// so a slot with an unusable size ends up empty, with an error in the log.
void AdmobAdManager::CreateBannerViewCustom(int32_t index) {
    if (stopShowingAds) return;
    if (index < 0 || static_cast<std::size_t>(index) >= banner.size()) {
        Log::error("AdmobAdManager.banner has no slot " + std::to_string(index));
        return;
    }
    if (_bannerView.size() <= static_cast<std::size_t>(index)) _bannerView.resize(index + 1);
    if (_bannerView[index]) {
        _bannerView[index]->destroy();
        _bannerView[index].reset();
    }
    bannerView& slot = banner[index];
    const std::optional<AdSize> size = slot._AdSize();
    if (!size) {
        Log::error("AdmobAdManager.banner[" + std::to_string(index) + "].adSize is no banner size");
        return;
    }
    _bannerView[index] =
        AdNetwork::current().createBanner(index, slot.BannerId, *size, slot.BannerPosition);
}

// Answers for any index, negative or too large included. The platform list can be shorter than
// banner, and an entry can be null after a refused creation.
bool AdmobAdManager::slotHasPlatformBanner(int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < _bannerView.size() &&
           _bannerView[index] != nullptr;
}

void AdmobAdManager::LoadBannerAd(int32_t index) {
    if (stopShowingAds) return;
    if (index < 0 || static_cast<std::size_t>(index) >= banner.size()) {
        Log::error("AdmobAdManager.banner has no slot " + std::to_string(index));
        return;
    }
    // An empty slot gets one attempt at creation. The check is repeated because that attempt can
    // be refused too, for example for an adSize that gives no size.
    if (!slotHasPlatformBanner(index)) CreateBannerViewCustom(index);
    if (!slotHasPlatformBanner(index)) return;
    _bannerView[index]->load(AdRequest{});
}

void AdmobAdManager::ListenToAdEvents(const std::shared_ptr<BannerAd>& platformBanner,
                                      int32_t index) {
    if (!platformBanner) return;
    // The handlers keep the Ref and the index rather than a pointer to the slot, because banner
    // may have been resized by the time they run.
    const Ref<AdmobAdManager> self(this);
    platformBanner->onImpressionRecorded = [self] {
        if (self) Log::info("banner recorded impression");
    };
    platformBanner->onLoaded = [self, index] {
        AdmobAdManager* m = self.get();
        if (!m || static_cast<std::size_t>(index) >= m->banner.size()) return;
        bannerView& slot = m->banner[index];
        slot.bannerLoaded = true;
        // A success puts the back-off at its first delay again, so a later failure does not
        // inherit a long wait. The list has no entry for this slot until a failure has sized it,
        // hence the check.
        if (m->bannerRetryDelay_.size() > static_cast<std::size_t>(index))
            m->bannerRetryDelay_[index] = kBannerRetryFirstSeconds;
        // Three cases: an always-shown slot is marked as showing, a slot that is already showing
        // stays up through a reload, and any other is hidden so that loading alone does not put it
        // on screen.
        if (slot.isAlwaysShowingAd)
            slot.isAlreadyShowing = true;
        else if (!slot.isAlreadyShowing && m->slotHasPlatformBanner(index))
            m->_bannerView[index]->hide();
        Log::info("Banner ad loaded: " + std::to_string(index));
    };
    platformBanner->onLoadFailed = [self, index](const AdError& error) {
        if (AdmobAdManager* m = self.get()) m->onBannerLoadFailed(index, error);
    };
    platformBanner->onPaid = [self, index](const AdValue& value) {
        if (self)
            Log::info("admob Banner " + std::to_string(index) + " paid " +
                      std::to_string(value.valueMicros) + ".");
    };
}

void AdmobAdManager::onBannerLoadFailed(int32_t index, const AdError& error) {
    // While the network is unreachable a failure changes neither the slot nor its back-off, and no
    // retry is planned.
    if (!AppServices::current().networkReachable()) return;
    if (static_cast<std::size_t>(index) >= banner.size()) return;
    banner[index].bannerLoaded = false;
    // Retrying at once spins against a network that answers at once, and networks block ad
    // units that do it: back off per slot instead.
    if (bannerRetryDelay_.size() <= static_cast<std::size_t>(index)) {
        // The two lists grow together, so the size check on one covers both. A failure of slot 2
        // with empty lists makes them 3 long, with slots 0 and 1 at the first delay and nothing
        // pending.
        bannerRetryDelay_.resize(index + 1, kBannerRetryFirstSeconds);
        bannerRetryPending_.resize(index + 1, false);
    }
    // One retry per slot waits at a time; a failure during the wait neither starts another nor
    // lengthens the delay. The present delay is read before the doubled one is stored, so the
    // first retry waits kBannerRetryFirstSeconds. With a first delay of 10 and a cap of 60, say,
    // the waits would be 10, 20, 40, 60, 60.
    if (!bannerRetryPending_[index]) {
        const double delay = bannerRetryDelay_[index];
        bannerRetryDelay_[index] = std::min(delay * 2, kBannerRetryMaxSeconds);
        bannerRetryPending_[index] = true;
        startRoutine(retryBanner(index, delay));
    }
    Log::error("fail to load banner: " + std::to_string(index) + error.message);
}

Routine AdmobAdManager::retryBanner(int32_t index, double delaySeconds) {
    // Waits in real time, so that a game stopped by a time scale of 0 does not hold the retry up.
    co_await wait_realtime(delaySeconds);
    // Cleared before the load, so that a failure of this very load can plan the next retry even if
    // it is reported inside the call.
    bannerRetryPending_[index] = false;
    // The slot may have been removed, or its banner loaded by another call, during the wait; then
    // there is nothing left to do.
    if (static_cast<std::size_t>(index) < banner.size() && !banner[index].bannerLoaded)
        LoadBannerAd(index);
}

void AdmobAdManager::showBannerAd(int32_t index) {
    if (stopShowingAds) return;
    if (index < 0 || static_cast<std::size_t>(index) >= banner.size()) {
        Log::error("AdmobAdManager.banner has no slot " + std::to_string(index));
        return;
    }
    if (!slotHasPlatformBanner(index)) return;
    bannerView& slot = banner[index];
    if (slot.isAlreadyShowing) return;
    // The request is not remembered: it starts a load, and onLoaded hides the banner again unless
    // the slot is always shown. The caller has to ask once more after the load.
    if (!slot.bannerLoaded) {
        LoadBannerAd(index);
        return;
    }
    slot.isAlreadyShowing = true;
    _bannerView[index]->show();
    Log::info("Banner Showing: " + std::to_string(index));
}

void AdmobAdManager::hideBanner(int32_t index) {
    if (stopShowingAds) return;
    if (index < 0 || static_cast<std::size_t>(index) >= banner.size()) {
        Log::error("AdmobAdManager.banner has no slot " + std::to_string(index));
        return;
    }
    if (!slotHasPlatformBanner(index)) return;
    // The flag has to go down along with the view: showBannersForAppOpenAd brings back the slots
    // that have it set, and onLoaded leaves such a slot visible.
    banner[index].isAlreadyShowing = false;
    _bannerView[index]->hide();
    Log::info("Banner Hidden: " + std::to_string(index));
}

// ---- full-screen loads ----

void AdmobAdManager::LoadInterstitialAd() {
    // The flag covers more than the request. It stays up after a successful load until the ad
    // opens, closes or fails to open, so another call cannot destroy a loaded ad that is waiting
    // to be shown.
    if (stopShowingAds || isLoadingIntersitialAd) return;
    Log::info("loading intersitial ad");
    // Raised before the request because the callback lowers it on failure; raised afterwards, it
    // would stay up if load answered inside the call.
    isLoadingIntersitialAd = true;
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    applyFallback(interstitialAdID, kTestInterstitialId);
    AdNetwork::current().load(
        AdFormat::Interstitial, interstitialAdID, AdRequest{},
        [self = Ref<AdmobAdManager>(this)](std::shared_ptr<FullScreenAd> ad,
                                           std::optional<AdError> error) {
            AdmobAdManager* m = self.get();
            if (!m) return;
            if (!loaded(ad, error)) {
                Log::info("interstitial ad failed to load an ad with error : " + errorText(error));
                // Nothing is retried here. With the flag down, the next show request that finds no
                // ad can ask for a new one.
                m->isLoadingIntersitialAd = false;
                return;
            }
            Log::info("Interstitial ad loaded with response : " + ad->responseInfo());
            m->_interstitialAd = ad;
            m->RegisterReloadHandler(ad);
        });
}

void AdmobAdManager::LoadAppOpenAd() {
    if (stopShowingAds) return;
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
        appOpenOnScreen_ = false;  // a destroyed ad reports nothing more
    }
    applyFallback(appOpenAdID, kTestAppOpenId);
    AdNetwork::current().load(AdFormat::AppOpen, appOpenAdID, AdRequest{},
                              [self = Ref<AdmobAdManager>(this)](std::shared_ptr<FullScreenAd> ad,
                                                                 std::optional<AdError> error) {
                                  AdmobAdManager* m = self.get();
                                  // A failed load leaves appOpenAd empty. The next return from the
                                  // background finds no ad and asks again through
                                  // showAdmobAppOpenAd.
                                  if (!m || !loaded(ad, error)) return;
                                  m->appOpenAd = ad;
                                  m->RegisterEventHandlers(ad);
                              });
}

void AdmobAdManager::LoadRewardedInterstitialAd() {
    // Also runs delayed, through the invoke in rewardedIntersitial, so it can come at an awkward
    // moment. The checks below turn it away while a request is in flight, while a showable ad is
    // held and while an ad is on screen.
    if (!wantToShowRewardedInterstitialAd) return;
    applyFallback(RewardeInterstitialAdID, kTestRewardedInterstitialId);
    if (isLoadingRewardedINtersitialAd) return;
    // The flag alone is not enough: it can still be set when the held ad can no longer be shown,
    // and such an ad has to be replaced.
    if (isLoadedRewardedIntersitialAd && canShow(_rewardedInterstitialAd)) return;
    // A reload left pending by a failed show can come due while the next ad is up (its
    // impression lets game time run): destroying that ad would lose its close, so the show
    // would never end.
    if (rewardedInterstitialOnScreen_) return;
    isLoadedRewardedIntersitialAd = false;
    if (_rewardedInterstitialAd) {
        _rewardedInterstitialAd->destroy();
        _rewardedInterstitialAd.reset();
    }
    isLoadingRewardedINtersitialAd = true;
    Log::info("Loading the rewarded interstitial ad.");
    AdRequest request;
    request.keywords.insert(kRewardedInterstitialKeyword);
    AdNetwork::current().load(
        AdFormat::RewardedInterstitial, RewardeInterstitialAdID, request,
        [self = Ref<AdmobAdManager>(this)](std::shared_ptr<FullScreenAd> ad,
                                           std::optional<AdError> error) {
            AdmobAdManager* m = self.get();
            if (!m) return;
            if (!loaded(ad, error)) {
                Log::error("rewarded interstitial ad failed to load an ad with error : " +
                           errorText(error));
                m->isLoadingRewardedINtersitialAd = false;
                m->isLoadedRewardedIntersitialAd = false;
                return;
            }
            Log::info("Rewarded interstitial ad loaded with response : " + ad->responseInfo());
            // Unlike the interstitial's, this loading flag goes down on success; from here the
            // loaded flag, together with canShow, holds back further loads.
            m->isLoadingRewardedINtersitialAd = false;
            m->isLoadedRewardedIntersitialAd = true;
            m->_rewardedInterstitialAd = ad;
            m->RegisterEventHandlers(ad);
        });
}

void AdmobAdManager::LoadRewardedAd() {
    if (stopShowingAds || !wantToShowVideoAd) return;
    applyFallback(rewardedVideoID, kTestRewardedId);
    // Whatever ad is held is destroyed, shown or not, so this is to be called when that ad is
    // finished with or unusable.
    if (_rewardedAd) {
        _rewardedAd->destroy();
        _rewardedAd.reset();
    }
    Log::info("Loading the rewarded ad.");
    AdNetwork::current().load(
        AdFormat::Rewarded, rewardedVideoID, AdRequest{},
        [self = Ref<AdmobAdManager>(this)](std::shared_ptr<FullScreenAd> ad,
                                           std::optional<AdError> error) {
            AdmobAdManager* m = self.get();
            if (!m) return;
            if (!loaded(ad, error)) {
                Log::error("Rewarded ad failed to load an ad with error : " + errorText(error));
                return;
            }
            Log::info("Rewarded ad loaded with response : " + ad->responseInfo());
            m->_rewardedAd = ad;
            m->RegisterVideoAdEventHandlers(ad);
        });
}

// ---- event handlers of the loaded ads ----

void AdmobAdManager::RegisterReloadHandler(const std::shared_ptr<FullScreenAd>& ad) {
    // Both endings of the interstitial lower the loading flag before they call LoadInterstitialAd,
    // which would otherwise return at once and leave the slot without a next ad.
    const Ref<AdmobAdManager> self(this);
    ad->onOpened = [self] {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->isLoadingIntersitialAd = false;
        // A full-screen ad can itself send the app to the background. Clearing the mark keeps
        // DelayInAppOpen from putting an app-open ad on top of it or right after it.
        m->wentToBackground = false;
        Log::info("Intersitial ad opened");
    };
    ad->onClosed = [self] {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->isLoadingIntersitialAd = false;
        m->adClosed();
        m->LoadInterstitialAd();
        Log::info("intersitial ad closed");
    };
    ad->onFailedToOpen = [self](const AdError&) {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->isLoadingIntersitialAd = false;
        m->adClosed();
        Log::info("fail To load");
        m->LoadInterstitialAd();
        Log::info("intersitial ad fail to load");
    };
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad) {
    const Ref<AdmobAdManager> self(this);
    // Two formats share this method. The app-open branch sets its three handlers and returns, so
    // none of the handlers further down reach that ad.
    if (ad->format() == AdFormat::AppOpen) {
        ad->onOpened = [self] {
            AdmobAdManager* m = self.get();
            if (!m) return;
            // Hides the views but leaves isAlreadyShowing as it is, which is how the close handler
            // knows which banners to bring back.
            m->hideBannerAdsForAppOpen();
            Log::info("App open ad full screen content opened.");
        };
        ad->onClosed = [self] {
            AdmobAdManager* m = self.get();
            if (!m) return;
            // Until this goes down, showAdmobAppOpenAd turns every request away.
            m->appOpenOnScreen_ = false;
            setActive(m->blackScreen, false);
            m->showBannersForAppOpenAd();
            Log::info("App open ad full screen content closed.");
            m->wentToBackground = false;
            m->LoadAppOpenAd();
        };
        // The cover went up before show(), so it has to come down here as well. The banners are
        // hidden in onOpened, so an ad that did not open has none to restore.
        ad->onFailedToOpen = [self](const AdError& error) {
            AdmobAdManager* m = self.get();
            if (!m) return;
            m->appOpenOnScreen_ = false;
            m->LoadAppOpenAd();
            setActive(m->blackScreen, false);
            Log::info("App open ad failed to open full screen content with error : " +
                      error.message);
        };
        return;
    }
    // The rewarded interstitial.
    ad->onPaid = [self](const AdValue& value) {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->wentToBackground = false;
        Log::info("Rewarded interstitial ad paid " + std::to_string(value.valueMicros) + " " +
                  value.currencyCode + ".");
    };
    ad->onImpressionRecorded = [self] {
        AdmobAdManager* m = self.get();
        if (!m) return;
        // beginShow may have stopped the game at scale 0; the saved scale returns at the
        // impression already, before the ad is closed.
        Time::setTimeScale(m->currentTimeScale);
        m->wentToBackground = false;
        Log::info("Rewarded interstitial ad recorded an impression.");
    };
    ad->onClicked = [self] {
        if (self) Log::info("Rewarded interstitial ad was clicked.");
    };
    ad->onOpened = [self] {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->wentToBackground = false;
        Log::info("Rewarded interstitial ad full screen content opened.");
    };
    ad->onClosed = [self] {
        AdmobAdManager* m = self.get();
        if (!m) return;
        // Lowered so that the next load is let through; LoadRewardedInterstitialAd returns early
        // while it is set.
        m->rewardedInterstitialOnScreen_ = false;
        m->adClosed();
        // Closed before its reward: telling the player a reward was granted would be false.
        if (m->rewardedInterstitialEarned_) m->rewardGarented();
        Log::info("Rewarded interstitial ad full screen content closed.");
        // No new ad is requested here. Lowering the flag lets the next LoadRewardedInterstitialAd
        // get past its check and replace the used ad.
        m->isLoadedRewardedIntersitialAd = false;
    };
    ad->onFailedToOpen = [self](const AdError& error) {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->rewardedInterstitialOnScreen_ = false;
        // adClosed ends the show and takes the loading panel down first; failToLoadAd then opens
        // its notice.
        m->adClosed();
        m->failToLoadAd();
        m->isLoadingRewardedINtersitialAd = false;
        Log::error("Rewarded interstitial ad failed to open full screen content with error : " +
                   error.message);
    };
}

void AdmobAdManager::RegisterVideoAdEventHandlers(const std::shared_ptr<FullScreenAd>& ad) {
    // The reward is paid in the callback given to show(), so these handlers keep no record of it:
    // closing ends the show and loads the next ad, whether or not a reward came.
    const Ref<AdmobAdManager> self(this);
    ad->onPaid = [self](const AdValue& value) {
        if (self)
            Log::info("Rewarded ad paid " + std::to_string(value.valueMicros) + " " +
                      value.currencyCode + ".");
    };
    ad->onImpressionRecorded = [self] {
        if (self) Log::info("Rewarded ad recorded an impression.");
    };
    ad->onClicked = [self] {
        if (self) Log::info("Rewarded ad was clicked.");
    };
    ad->onOpened = [self] {
        if (self) Log::info("Rewarded ad full screen content opened.");
    };
    ad->onClosed = [self] {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->adClosed();
        Log::info("Rewarded ad full screen content closed.");
        m->LoadRewardedAd();
    };
    ad->onFailedToOpen = [self](const AdError& error) {
        AdmobAdManager* m = self.get();
        if (!m) return;
        m->adClosed();
        m->failToLoadAd();
        Log::error("Rewarded ad failed to open full screen content with error : " + error.message);
        m->LoadRewardedAd();
    };
}

// ---- show requests ----

void AdmobAdManager::ShowAdmobInterstitialAd() {
    // showInProgress_ is common to the three show requests: while one waits behind the notice or
    // is on screen, another is dropped, not queued. A second beginShow during the notice would
    // save the stopped scale 0 as currentTimeScale, and adClosed would then leave the game frozen.
    if (stopShowingAds || showInProgress_) return;
    startRoutine(showInstersitialAd());
}

void AdmobAdManager::ShowRewardedInterstitialAd() {
    if (stopShowingAds || showInProgress_) return;
    startRoutine(rewardedIntersitial());
}

void AdmobAdManager::ShowRewardedVideoAd() {
    if (stopShowingAds || !wantToShowVideoAd || showInProgress_) return;
    startRoutine(showVideoAd());
}

void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
    // The rewarded ad goes first and the rewarded interstitial is the substitute. With neither
    // ready nothing happens: no notice is opened and no load is started.
    if (canShow(_rewardedAd))
        ShowRewardedVideoAd();
    else if (canShow(_rewardedInterstitialAd))
        ShowRewardedInterstitialAd();
}

// Returns whether the caller has to wait for the loading notice. The scale is saved before it is
// changed: at 0.5 it stores 0.5, sets 0, and adClosed puts 0.5 back. Without the panel, time runs
// on and the ad is shown straight away. Each call has to be matched by an adClosed, or
// showInProgress_ blocks the later requests.
bool AdmobAdManager::beginShow() {
    showInProgress_ = true;
    currentTimeScale = static_cast<float>(Time::timeScale());
    if (!showLoadingAdsPanel) return false;
    Time::setTimeScale(0);
    setActive(loadingAdPanel, true);
    return true;
}

Routine AdmobAdManager::showInstersitialAd() {
    // The wait is in real time because beginShow has just stopped game time; a wait in scaled time
    // would not end.
    if (beginShow()) co_await wait_realtime(kLoadingNoticeSeconds);
    // Asked after the wait, not before, since the ad may have become unusable in the meantime.
    // Once it is shown, its close or failure handler ends the show, so the routine leaves without
    // calling adClosed.
    if (canShow(_interstitialAd)) {
        _interstitialAd->show();
        co_return;
    }
    Time::setTimeScale(currentTimeScale);
    // An expired ad keeps the loading flag set, which would block every later load.
    if (_interstitialAd) isLoadingIntersitialAd = false;
    // If no ad is held because a request is still in flight, the loading flag is up and this call
    // does nothing.
    LoadInterstitialAd();
    adClosed();
}

Routine AdmobAdManager::rewardedIntersitial() {
    if (beginShow()) co_await wait_realtime(kLoadingNoticeSeconds);
    if (canShow(_rewardedInterstitialAd)) {
        // Both flags are set before show(), whose events may come during the call. The earned mark
        // is cleared so that a reward from an earlier ad does not open the reward panel for this
        // one.
        rewardedInterstitialEarned_ = false;
        rewardedInterstitialOnScreen_ = true;
        _rewardedInterstitialAd->show([self = Ref<AdmobAdManager>(this)](const AdReward& reward) {
            AdmobAdManager* m = self.get();
            if (!m) return;
            Log::info("Rewarded interstitial ad rewarded the user. Type: " + reward.type +
                      ", amount: " + shortestText(reward.amount) + ".");
            // The payment happens here, in gotReward. The mark only tells the close handler to put
            // up the reward panel once more, after adClosed has run.
            m->rewardedInterstitialEarned_ = true;
            m->isLoadedRewardedIntersitialAd = false;
            m->gotReward();
            m->rewardGarented();
        });
        co_return;
    }
    // With no ad to show, the show ends here as it would in the failure handler: state given back
    // first, then the notice.
    adClosed();
    failToLoadAd();
    // The text is the name under which registerClass lists the method, so the two are to be
    // renamed together. By the time it runs another load or show may have begun, which the checks
    // in the load take care of.
    invoke("LoadRewardedInterstitialAd", kRewardedInterstitialReloadSeconds);
}

Routine AdmobAdManager::showVideoAd() {
    if (beginShow()) co_await wait_realtime(kLoadingNoticeSeconds);
    if (canShow(_rewardedAd)) {
        _rewardedAd->show([self = Ref<AdmobAdManager>(this)](const AdReward& reward) {
            AdmobAdManager* m = self.get();
            if (!m) return;
            // Pays first and opens the panel after; closing the ad later restores time and takes
            // the loading panel down but leaves the reward panel open.
            m->gotReward();
            m->rewardGarented();
            Log::info("Rewarded ad rewarded the user. Type: " + reward.type +
                      ", amount: " + shortestText(reward.amount) + ".");
        });
        co_return;
    }
    adClosed();
    failToLoadAd();
    // Without a new load one failed first load would leave rewarded videos off for the run.
    LoadRewardedAd();
}

// ---- shared steps and the reward ----

void AdmobAdManager::adClosed() {
    // Common end of a show, used by the handlers and by routines that found no ad. It applies the
    // scale saved last, so a call without a beginShow before it sets time to an older value.
    Log::info(shortestText(currentTimeScale));
    Time::setTimeScale(currentTimeScale);
    setActive(loadingAdPanel, false);
    wentToBackground = false;
    showInProgress_ = false;
}

void AdmobAdManager::rewardGarented() {
    // The reward can come before the close, when time may still be stopped, so the scale is
    // restored here too. This method and failToLoadAd each open one panel and close the other, so
    // the two notices are not up together.
    Time::setTimeScale(currentTimeScale);
    setActive(rewardGarentedPanel, true);
    setActive(failToLoadAdPanel, false);
}

void AdmobAdManager::failToLoadAd() {
    Time::setTimeScale(currentTimeScale);
    setActive(rewardGarentedPanel, false);
    setActive(failToLoadAdPanel, true);
}

void AdmobAdManager::closeRewardGarentedPanel() {
    setActive(rewardGarentedPanel, false);
}

void AdmobAdManager::closeFailToLoadAdPanel() {
    setActive(failToLoadAdPanel, false);
}

void AdmobAdManager::gotReward() {
    // payReward may be unset; the reward is then only logged.
    if (payReward) payReward();
    Log::info("Rewarding User");
}

// ---- app-open on return from the background ----

void AdmobAdManager::onAppPause(bool paused) {
    if (stopShowingAds || !showAppOpenAd) return;
    // Leaving the app only sets the mark; the decision about an ad is taken after the return.
    if (paused) {
        wentToBackground = true;
        return;
    }
    // Cancelling first leaves one pending check, however often the player switches back and forth.
    // The delay gives the events of another full-screen ad, which clear wentToBackground, time to
    // arrive before the check.
    cancelInvoke("DelayInAppOpen");
    invoke("DelayInAppOpen", kAppOpenDelaySeconds);
}

void AdmobAdManager::DelayInAppOpen() {
    // The mark is still set only if no ad event has cleared it since the pause. It is not cleared
    // here; the close of the app-open ad does that.
    if (wentToBackground) showAdmobAppOpenAd();
}

void AdmobAdManager::showAdmobAppOpenAd() {
    if (stopShowingAds) return;
    // A return while the app-open ad is still up: a new load would destroy the ad on screen, and
    // its close, which takes the cover down and brings the banners back, would never come.
    if (appOpenOnScreen_) return;
    if (canShow(appOpenAd)) {
        // The cover and the flag go up before show(), so that a close or failure reported at once
        // finds them set and takes them down, not the other way round.
        setActive(blackScreen, true);
        appOpenOnScreen_ = true;
        appOpenAd->show();
        return;
    }
    // This return goes without an ad; the load is for a later one.
    LoadAppOpenAd();
    Log::info("App open ad is not ready yet.");
}

void AdmobAdManager::hideBannerAdsForAppOpen() {
    setActive(blackScreen, true);
    // The two lists can differ in length, so both bounds are checked. isAlreadyShowing is only
    // read, which keeps the choice of banners for the way back.
    for (std::size_t i = 0; i < _bannerView.size(); ++i)
        if (i < banner.size() && banner[i].isAlreadyShowing && _bannerView[i])
            _bannerView[i]->hide();
}

void AdmobAdManager::showBannersForAppOpenAd() {
    setActive(blackScreen, false);
    // Goes by the flags as they stand now: a banner that hideBanner turned off while the ad was up
    // stays hidden.
    for (std::size_t i = 0; i < _bannerView.size(); ++i)
        if (i < banner.size() && banner[i].isAlreadyShowing && _bannerView[i])
            _bannerView[i]->show();
}

// ---- registry ----

void AdmobAdManager::registerClass(Registry& r) {
    // The texts in this method are the names that data and calls by name use, so they have to keep
    // their spelling, odd ones included, even when a member is renamed in the code.
    r.addEnum<BannerAdSize>("BannerAdSize", {{"Banner", BannerAdSize::Banner},
                                             {"MediumRectangle", BannerAdSize::MediumRectangle},
                                             {"IABBanner", BannerAdSize::IABBanner},
                                             {"Leaderboard", BannerAdSize::Leaderboard},
                                             {"adaptiveSize", BannerAdSize::adaptiveSize}});
    r.addEnum<AdPosition>("AdPosition", {{"Top", AdPosition::Top},
                                         {"Bottom", AdPosition::Bottom},
                                         {"TopLeft", AdPosition::TopLeft},
                                         {"TopRight", AdPosition::TopRight},
                                         {"BottomLeft", AdPosition::BottomLeft},
                                         {"BottomRight", AdPosition::BottomRight},
                                         {"Center", AdPosition::Center}});
    r.addRecord<bannerView>("bannerView")
        .field("BannerId", &bannerView::BannerId)
        .field("BannerPosition", &bannerView::BannerPosition)
        .field("adSize", &bannerView::adSize)
        .field("isAlwaysShowingAd", &bannerView::isAlwaysShowingAd)
        .field("isAlreadyShowing", &bannerView::isAlreadyShowing)
        .field("bannerLoaded", &bannerView::bannerLoaded);
    // Running state is registered beside the settings, so stored data can set it as well: a true
    // isLoadingIntersitialAd, for example, would hold back the first interstitial load.
    r.addClass<AdmobAdManager>("AdmobAdManager")
        .field("blackScreen", &AdmobAdManager::blackScreen)
        .field("loadingAdPanel", &AdmobAdManager::loadingAdPanel)
        .field("rewardGarentedPanel", &AdmobAdManager::rewardGarentedPanel)
        .field("failToLoadAdPanel", &AdmobAdManager::failToLoadAdPanel)
        .field("ShowTestAds", &AdmobAdManager::ShowTestAds)
        .field("showLoadingAdsPanel", &AdmobAdManager::showLoadingAdsPanel)
        .field("stopShowingAds", &AdmobAdManager::stopShowingAds)
        .field("banner", &AdmobAdManager::banner)
        .field("interstitialAdID", &AdmobAdManager::interstitialAdID)
        .field("RewardeInterstitialAdID", &AdmobAdManager::RewardeInterstitialAdID)
        .field("wantToShowRewardedInterstitialAd",
               &AdmobAdManager::wantToShowRewardedInterstitialAd)
        .field("rewardedVideoID", &AdmobAdManager::rewardedVideoID)
        .field("wantToShowVideoAd", &AdmobAdManager::wantToShowVideoAd)
        .field("appOpenAdID", &AdmobAdManager::appOpenAdID)
        .field("showAppOpenAd", &AdmobAdManager::showAppOpenAd)
        .field("isLoadingIntersitialAd", &AdmobAdManager::isLoadingIntersitialAd)
        .field("currentTimeScale", &AdmobAdManager::currentTimeScale)
        .field("wentToBackground", &AdmobAdManager::wentToBackground)
        .field("isLoadingRewardedINtersitialAd", &AdmobAdManager::isLoadingRewardedINtersitialAd)
        .field("isLoadedRewardedIntersitialAd", &AdmobAdManager::isLoadedRewardedIntersitialAd)
        .staticField("instance", &AdmobAdManager::instance)
        .op("LoadInterstitialAd", &AdmobAdManager::LoadInterstitialAd)
        .op("LoadAppOpenAd", &AdmobAdManager::LoadAppOpenAd)
        .op("LoadRewardedInterstitialAd", &AdmobAdManager::LoadRewardedInterstitialAd)
        .op("LoadRewardedAd", &AdmobAdManager::LoadRewardedAd)
        .op("ShowAdmobInterstitialAd", &AdmobAdManager::ShowAdmobInterstitialAd)
        .op("ShowRewardedVideoAd", &AdmobAdManager::ShowRewardedVideoAd)
        .op("ShowRewardedInterstitialAd", &AdmobAdManager::ShowRewardedInterstitialAd)
        .op("Show_RewardedVideoAd_RewardedIntersitialAd",
            &AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd)
        .op("showBannerAd", &AdmobAdManager::showBannerAd)
        .op("hideBanner", &AdmobAdManager::hideBanner)
        .op("adClosed", &AdmobAdManager::adClosed)
        .op("rewardGarented", &AdmobAdManager::rewardGarented)
        .op("failToLoadAd", &AdmobAdManager::failToLoadAd)
        .op("gotReward", &AdmobAdManager::gotReward)
        .op("closeRewardGarentedPanel", &AdmobAdManager::closeRewardGarentedPanel)
        .op("closeFailToLoadAdPanel", &AdmobAdManager::closeFailToLoadAdPanel)
        .op("DelayInAppOpen", &AdmobAdManager::DelayInAppOpen)
        .op("showAdmobAppOpenAd", &AdmobAdManager::showAdmobAppOpenAd)
        .op("hideBannerAdsForAppOpen", &AdmobAdManager::hideBannerAdsForAppOpen)
        .op("showBannersForAppOpenAd", &AdmobAdManager::showBannersForAppOpenAd);
}

}  // namespace bl
