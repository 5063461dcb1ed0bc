#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "services/AdNetwork.h"
#include "ui/RectTransform.h"

namespace bl {

// What the ad and consent SDKs have on screen over the game: the banners in their slots and at
// most one cover (a full-screen ad or the consent form), in canvas units. It lies over every
// scene, so a tap lands on it before anything beneath.
struct AdOverlayView {
    enum class Cover { None, Interstitial, AppOpen, Rewarded, RewardedInterstitial, ConsentForm };
    // What a point of the overlay is: nothing, the ad itself (it swallows the tap), or a control.
    enum class Control { None, Shield, Close, ConsentAccept, ConsentDecline };

    struct Banner {
        int32_t slot = 0;
        Rect rect;
        std::string size;  // "320x50", "adaptive"
    };

    std::vector<Banner> banners;
    Cover cover = Cover::None;
    double secondsLeft = 0;     // a rewarded ad's countdown to its reward
    double watchSeconds = 0;    // the whole of that countdown
    bool rewardEarned = false;  // the reward is paid: closing keeps it
    // Laid out by layOut() for the cover and the canvas.
    Rect screen, closeButton, dialog, acceptButton, declineButton;

    void clear();
    void layOut(Vec2 canvas);
    Control controlAt(float x, float y) const;
};

// Where a banner of that size sits on a canvas: at its anchor, full width when asked for.
Rect bannerRect(const AdSize& size, AdPosition position, Vec2 canvas);

// The SDKs' screens as the canvas and the renderer reach them.
class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    virtual void view(Vec2 canvas, AdOverlayView& out) const = 0;
    // The player pressed a control (Close, ConsentAccept or ConsentDecline).
    virtual void press(AdOverlayView::Control control) = 0;
    // A full-screen ad covers the game: the player can neither see nor steer it, so the game's
    // time and sound wait (the consent form is not an ad and comes before any play).
    virtual bool coversGame() const { return false; }
    // Whether the overlay of this run, if any, covers the game now.
    static bool gameCovered() { return current() && current()->coversGame(); }

    // The overlay of this run; nullptr when none is installed.
    static AdOverlay* current();
    static void setCurrent(AdOverlay* overlay);

    // A person is watching (the desktop game, not a script): a rewarded ad pays when its
    // countdown ends and the consent form waits for the player's choice.
    static bool playerPresent();
    static void setPlayerPresent(bool present);
};

}  // namespace bl
