#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Registry.h"
#include "services/Consent.h"

namespace bl {

// Refreshes the player's consent information when its scene starts, and shows the consent form
// when one is required. Runs beside the ad manager, without holding it back.
class AdsConsentController : public Component {
public:
    void start() override;
    void FuncStart();

    // The handlers keep no state, so an answer that comes after the scene has gone is still
    // handled safely.
    static void OnConsentInfoUpdated(std::optional<FormError> error);
    static void OnConsentFormDismissed(std::optional<FormError> error);

    static void registerClass(Registry& registry);
};

}  // namespace bl
