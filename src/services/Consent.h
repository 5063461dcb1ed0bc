#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace bl {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int32_t errorCode = 0;
    std::string message;
};

// The consent SDK as the game reaches it. Callbacks come on the main thread at the start of a
// frame, like the ad network's.
class Consent {
public:
    using Callback = std::function<void(std::optional<FormError>)>;

    virtual ~Consent() = default;
    virtual void update(const ConsentRequestParameters& parameters, Callback onUpdated) = 0;
    // Answers also when no form was required.
    virtual void loadAndShowConsentFormIfRequired(Callback onDismissed) = 0;
    // The player's way back to the choice the form asked for (the settings' privacy choices):
    // the form again, whether or not one is required; answers when it is dismissed.
    virtual void showPrivacyOptionsForm(Callback onDismissed) {
        if (onDismissed) onDismissed(std::nullopt);
    }

    // The consent SDK of this run; a quiet one that never answers until the app installs one.
    static Consent& current();
    static void setCurrent(Consent* consent);
};

}  // namespace bl
