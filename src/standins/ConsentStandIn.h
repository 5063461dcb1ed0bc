#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/Consent.h"
#include "standins/DueCallbacks.h"

namespace bl {

class PreferenceStore;
class World;

// The consent SDK, answering the refresh and the form step as the driver set them up before
// boot. Each answer comes at the start of the next frame.
class ConsentStandIn : public Consent {
public:
    explicit ConsentStandIn(DueCallbacks& due) : due_(due) {}

    void beginRun(World& world) { world_ = &world; }
    void endRun();
    // "consent ...": "" when done, else what is wrong.
    std::string command(const std::vector<std::string>& words, bool booted);

    void update(const ConsentRequestParameters& parameters, Callback onUpdated) override;
    void loadAndShowConsentFormIfRequired(Callback onDismissed) override;

    void showPrivacyOptionsForm(Callback onDismissed) override;

    // The form is on screen (asked for and not answered yet).
    bool formOnScreen() const { return onScreen_; }
    // The player picked one of the form's choices: it is dismissed as the driver's form is, and
    // the choice is kept with the preferences, as a consent service keeps it on the device.
    void choose(bool accepted);

    // Where the player's choice is kept: 1 accepted, 2 declined; absent (0) before any.
    static constexpr const char* kChoiceKey = "ConsentChoice";
    // Whether the player of this device has answered the form: a service asks only those who
    // have not (or whose choice it no longer holds).
    static bool answered(const PreferenceStore& store);

private:
    enum class Form { None, Shown, Error };

    void showForm(Callback onDismissed, std::optional<FormError> answer);

    double now() const;

    DueCallbacks& due_;
    World* world_ = nullptr;
    std::optional<std::string> updateError_;
    Form form_ = Form::None;
    std::string formError_;
    bool onScreen_ = false;
    Callback waiting_;  // the form's answer, while it waits for the player
};

}  // namespace bl
