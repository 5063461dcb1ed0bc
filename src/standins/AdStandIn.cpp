#include "standins/AdStandIn.h"

#include "engine/World.h"
#include "services/AdNetwork.h"
#include "services/Consent.h"

namespace bl {

void AdStandIn::beginRun(World& world) {
    ads_.beginRun(world);
    consent_.beginRun(world);
    AdNetwork::setCurrent(&ads_);
    Consent::setCurrent(&consent_);
    AdOverlay::setCurrent(this);
    world.addFrameStartHook([this, &world] {
        if (AdOverlay::playerPresent()) ads_.payWatchedReward();
        due_.deliver(world.clock().realTime);
    });
}

void AdStandIn::endRun() {
    // Drops the answers not yet delivered, so that no callback of this run fires in the next one.
    due_.clear();
    ads_.endRun();
    consent_.endRun();
    AdNetwork::setCurrent(nullptr);
    Consent::setCurrent(nullptr);
    AdOverlay::setCurrent(nullptr);
}

void AdStandIn::view(Vec2 canvas, AdOverlayView& out) const {
    out.clear();
    ads_.view(canvas, out);
    // The form comes before any ad can open.
    if (consent_.formOnScreen()) out.cover = AdOverlayView::Cover::ConsentForm;
    // Comes last because the rectangles depend on the final cover, which the consent form may just
    // have replaced.
    out.layOut(canvas);
}

void AdStandIn::press(AdOverlayView::Control control) {
    switch (control) {
        case AdOverlayView::Control::Close:
            ads_.closeOnScreen();
            break;
        case AdOverlayView::Control::ConsentAccept:
            consent_.choose(true);
            break;
        case AdOverlayView::Control::ConsentDecline:
            consent_.choose(false);
            break;
        case AdOverlayView::Control::None:
        case AdOverlayView::Control::Shield:
            break;
    }
}

std::string AdStandIn::command(const std::vector<std::string>& words, bool booted) {
    if (words.empty()) return "unknown command";
    if (words[0] == "consent") return consent_.command(words, booted);
    return ads_.command(words);
}

}  // namespace bl
