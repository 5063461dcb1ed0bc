/*
 * Passes banner and interstitial requests on to the current ad manager. The manager is looked up
 * afresh on each call, so nothing about it is cached here, and a request made while there is none
 * does nothing. The show and hide calls for one banner must use the same slot index.
 */
#include "ads/CallAds.h"

#include "ads/AdmobAdManager.h"

namespace bl {

namespace {
// These indices select entries of the manager's banner list, so they must agree with the order
// configured there.
constexpr int32_t kTopSlot = 0;
constexpr int32_t kBottomLeftSlot = 1;
}  // namespace

void CallAds::awake() {
    instance = this;
}

void CallAds::showTopBanner() {
    if (auto* manager = AdmobAdManager::instance.get()) manager->showBannerAd(kTopSlot);
}

void CallAds::hideTopBanner() {
    if (auto* manager = AdmobAdManager::instance.get()) manager->hideBanner(kTopSlot);
}

void CallAds::showBottomLeftBanner() {
    if (auto* manager = AdmobAdManager::instance.get()) manager->showBannerAd(kBottomLeftSlot);
}

void CallAds::hideBottomLeftBanner() {
    if (auto* manager = AdmobAdManager::instance.get()) manager->hideBanner(kBottomLeftSlot);
}

void CallAds::showIntersitial() {
    if (auto* manager = AdmobAdManager::instance.get()) manager->ShowAdmobInterstitialAd();
}

void CallAds::registerClass(Registry& r) {
    r.addClass<CallAds>("CallAds")
        .staticField("instance", &CallAds::instance)
        .op("showTopBanner", &CallAds::showTopBanner)
        .op("hideTopBanner", &CallAds::hideTopBanner)
        .op("showBottomLeftBanner", &CallAds::showBottomLeftBanner)
        .op("hideBottomLeftBanner", &CallAds::hideBottomLeftBanner)
        .op("showIntersitial", &CallAds::showIntersitial);
}

}  // namespace bl
