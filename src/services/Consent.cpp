/*
 * Keeps the one consent object in use: a null pointer falls back to the silent one, and whoever
 * installs an object must keep it alive.
 */
#include "services/Consent.h"

namespace bl {

namespace {

class SilentConsent : public Consent {
public:
    void update(const ConsentRequestParameters&, Callback) override {}
    void loadAndShowConsentFormIfRequired(Callback) override {}
};

Consent* installed = nullptr;

}  // namespace

Consent& Consent::current() {
    static SilentConsent silent;
    return installed ? *installed : silent;
}

void Consent::setCurrent(Consent* consent) {
    installed = consent;
}

}  // namespace bl
