/*
 * Answers consent requests according to settings that driver commands make before boot. An answer
 * is not given inside the request: it is queued at the current real time and comes with a later
 * delivery of the shared queue. A form goes on screen first; with a player present its callback
 * rests in waiting_ until choose() queues it, otherwise it is queued straight away.
 */
#include "standins/ConsentStandIn.h"

#include "engine/Trace.h"
#include "engine/World.h"
#include "prefs/PreferenceStore.h"
#include "standins/CommandText.h"
#include "ui/AdOverlay.h"

namespace bl {

double ConsentStandIn::now() const {
    // Outside a run there is no world to ask, so the time is 0.
    return world_ ? world_->clock().realTime : 0;
}

void ConsentStandIn::update(const ConsentRequestParameters&, Callback onUpdated) {
    trace("[consent] update");
    std::optional<FormError> answer;
    if (updateError_) answer = FormError{1, *updateError_};
    due_.add(now(), [onUpdated = std::move(onUpdated), answer] {
        if (onUpdated) onUpdated(answer);
    });
}

void ConsentStandIn::loadAndShowConsentFormIfRequired(Callback onDismissed) {
    trace("[consent] form");
    std::optional<FormError> answer;
    // Form::None leaves the answer empty, so the caller hears of no error although no form was
    // shown.
    if (form_ == Form::Error) answer = FormError{1, formError_};
    if (form_ == Form::Shown) {
        showForm(std::move(onDismissed), answer);
        return;
    }
    due_.add(now(), [onDismissed = std::move(onDismissed), answer] {
        if (onDismissed) onDismissed(answer);
    });
}

void ConsentStandIn::showPrivacyOptionsForm(Callback onDismissed) {
    trace("[consent] privacy options");
    showForm(std::move(onDismissed), std::nullopt);
}

void ConsentStandIn::showForm(Callback onDismissed, std::optional<FormError> answer) {
    // On screen until answered: by the player's choice when someone is watching, else at the
    // next frame as the driver set it up.
    onScreen_ = true;
    if (AdOverlay::playerPresent()) {
        waiting_ = std::move(onDismissed);
        return;
    }
    due_.add(now(), [this, onDismissed = std::move(onDismissed), answer] {
        onScreen_ = false;
        if (onDismissed) onDismissed(answer);
    });
}

void ConsentStandIn::choose(bool accepted) {
    // After a choice waiting_ is empty while the form stays up until the delivery, so a second
    // press in between is ignored and cannot overwrite the stored choice.
    if (!onScreen_ || !waiting_) return;
    if (PreferenceStore::hasCurrent())
        PreferenceStore::current().setInt(kChoiceKey, accepted ? 1 : 2);
    due_.add(now(), [this, onDismissed = std::move(waiting_)] {
        onScreen_ = false;
        if (onDismissed) onDismissed(std::nullopt);
    });
    // A moved-from callback need not be empty, and the check at the top relies on this one being
    // so.
    waiting_ = nullptr;
}

bool ConsentStandIn::answered(const PreferenceStore& store) {
    const int32_t choice = store.getInt(kChoiceKey);
    return choice == 1 || choice == 2;
}

// Only the state of the run goes. The update and form answers set by commands stay for the next
// run.
void ConsentStandIn::endRun() {
    world_ = nullptr;
    onScreen_ = false;
    waiting_ = nullptr;
}

std::string ConsentStandIn::command(const std::vector<std::string>& words, bool booted) {
    if (booted) return "consent answers are set before boot";
    const std::string what = words.size() > 1 ? words[1] : "";
    const std::string how = words.size() > 2 ? words[2] : "";
    if (what == "update") {
        if (how == "ok" && words.size() == 3) {
            updateError_.reset();
            return "";
        }
        if (how == "error" && words.size() > 3) {
            // The text starts at the fourth word: "consent update error no network" stores "no
            // network". Without any text the command falls through to the usage line.
            updateError_ = restOf(words, 3);
            return "";
        }
        return "consent update: expected ok or error TEXT";
    }
    if (what == "form") {
        if ((how == "none" || how == "shown") && words.size() == 3) {
            form_ = how == "none" ? Form::None : Form::Shown;
            return "";
        }
        if (how == "error" && words.size() > 3) {
            form_ = Form::Error;
            formError_ = restOf(words, 3);
            return "";
        }
        return "consent form: expected none, shown or error TEXT";
    }
    return "consent: expected update or form";
}

}  // namespace bl
