/*
 * Passes one registry to the registerClass of four ads components in turn, so that a caller adds
 * them with one call.
 */
#include "ads/AdsClasses.h"
#include "ads/AdmobAdManager.h"
#include "ads/AdsConsentController.h"
#include "ads/CallAds.h"
#include "ads/PrivacyChoices.h"
#include "engine/Registry.h"

namespace bl {

void registerAdsClasses(Registry& registry) {
    AdmobAdManager::registerClass(registry);
    AdsConsentController::registerClass(registry);
    CallAds::registerClass(registry);
    PrivacyChoices::registerClass(registry);
}

}  // namespace bl
