/*
 * Chains two consent steps through static callbacks: starting asks for an information update, its
 * answer leads on to the form, and the form's dismissal ends in the log.
 */
#include "ads/AdsConsentController.h"

#include "engine/Log.h"

namespace bl {

void AdsConsentController::start() {
    FuncStart();
}

void AdsConsentController::FuncStart() {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    Consent::current().update(parameters, &AdsConsentController::OnConsentInfoUpdated);
}

void AdsConsentController::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (error) {
        Log::error(error->message);
        // A failed update ends the chain here, so no form is loaded or shown on this pass.
        return;
    }
    Consent::current().loadAndShowConsentFormIfRequired(
        &AdsConsentController::OnConsentFormDismissed);
}

void AdsConsentController::OnConsentFormDismissed(std::optional<FormError> error) {
    Log::info("Consent form Required");
    if (error) Log::error(error->message);
}

void AdsConsentController::registerClass(Registry& r) {
    r.addClass<AdsConsentController>("AdsConsentController")
        .op("FuncStart", &AdsConsentController::FuncStart);
}

}  // namespace bl
