#pragma once

#include <string>
#include <vector>

#include "engine/StandIn.h"
#include "standins/AdNetworkStandIn.h"
#include "standins/ConsentStandIn.h"
#include "standins/DueCallbacks.h"
#include "ui/AdOverlay.h"

namespace bl {

// The ad network and the consent SDK of a run, with one queue of answers between them so that
// every callback comes in the order it became due. Their screens are the run's ad overlay.
class AdStandIn : public StandIn, public AdOverlay {
public:
    void beginRun(World& world) override;
    void endRun() override;
    std::vector<std::string> commandWords() const override { return {"ads", "ad", "consent"}; }
    std::string command(const std::vector<std::string>& words, bool booted) override;

    void view(Vec2 canvas, AdOverlayView& out) const override;
    bool coversGame() const override { return ads_.fullScreenOnScreen(); }
    void press(AdOverlayView::Control control) override;

private:
    DueCallbacks due_;
    AdNetworkStandIn ads_{due_};
    ConsentStandIn consent_{due_};
};

}  // namespace bl
