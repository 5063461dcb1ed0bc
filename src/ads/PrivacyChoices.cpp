/*
 * Opens the privacy options form on request and writes its outcome to the log.
 */
#include "ads/PrivacyChoices.h"

#include <optional>

#include "engine/Log.h"
#include "services/Consent.h"

namespace bl {

void PrivacyChoices::ShowPrivacyOptions() {
    // The callback captures nothing, so it does not need this component to exist when the answer
    // comes.
    Consent::current().showPrivacyOptionsForm([](std::optional<FormError> error) {
        if (error)
            Log::error(error->message);
        else
            Log::info("Privacy options form closed.");
    });
}

void PrivacyChoices::registerClass(Registry& r) {
    r.addClass<PrivacyChoices>("PrivacyChoices")
        .op("ShowPrivacyOptions", &PrivacyChoices::ShowPrivacyOptions);
}

}  // namespace bl
