/*
 * Turns the current ad overlay's state into quads, working from a fresh snapshot taken in each
 * draw. Layout is done in canvas units, and the small helpers for boxes, text and pictures
 * multiply by the scale just before handing pixels to the UI renderer. Those helpers read the
 * renderer and scale that draw() stores, so they work only once it has set them. Later quads lie
 * over earlier ones, so the order of calls is the layering: background, then panel, then text.
 */
#include "render/AdOverlayRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/UiRenderer.h"

namespace bl {

namespace {

// Splits 0xRRGGBB into bytes and maps each to 0..1: 0xFFC233 gives 255, 194 and 51, so about 1.0,
// 0.76 and 0.2.
Colour rgb(int hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            alpha};
}

const char* coverTitle(AdOverlayView::Cover cover) {
    switch (cover) {
        case AdOverlayView::Cover::Interstitial:
            return "Interstitial test ad";
        case AdOverlayView::Cover::AppOpen:
            return "Welcome back: app open test ad";
        case AdOverlayView::Cover::Rewarded:
            return "Rewarded test ad";
        case AdOverlayView::Cover::RewardedInterstitial:
            return "Rewarded interstitial test ad";
        default:
            return "";
    }
}

// Moves each side in by the same amount, so width and height lose twice that. A box followed by
// its inset in another colour leaves a border.
Rect inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

}  // namespace

void AdOverlayRenderer::draw(UiRenderer& ui, Vec2 canvas, float scale) {
    const AdOverlay* overlay = AdOverlay::current();
    if (!overlay) return;
    overlay->view(canvas, view_);
    ui_ = &ui;
    scale_ = scale;
    // Banners go first so that a cover or the consent form, of which at most one is drawn, lies
    // over them.
    for (const AdOverlayView::Banner& b : view_.banners) banner(b);
    if (view_.cover == AdOverlayView::Cover::ConsentForm)
        consentForm();
    else if (view_.cover != AdOverlayView::Cover::None)
        cover();
}

void AdOverlayRenderer::box(const Rect& r, const Colour& colour) {
    ui_->quad(Rect{std::round(r.x * scale_), std::round(r.y * scale_), std::round(r.w * scale_),
                   std::round(r.h * scale_)},
              colour, nullptr);
}

void AdOverlayRenderer::words(const std::string& text, float fontSize, const Rect& r,
                              const Colour& colour) {
    // The font size is scaled before the text is made, and the quad below takes the texture's own
    // size, so glyphs are not stretched. Both values are kept at 1 or more for tiny scales.
    const int size = std::max(1, static_cast<int>(std::lround(fontSize * scale_)));
    const int wrap = std::max(1, static_cast<int>(r.w * scale_));
    const UiRenderer::Texture* t = ui_->text(text, size, wrap, nullptr);
    if (!t) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // Half the spare room goes on each side: a box 168 pixels wide with text 100 wide starts it 34
    // in. Text taller than its box spills equally above and below.
    ui_->quad(Rect{std::round(r.x * scale_ + (r.w * scale_ - w) / 2),
                   std::round(r.y * scale_ + (r.h * scale_ - h) / 2), w, h},
              colour, t);
}

void AdOverlayRenderer::picture(const std::string& sprite, const Rect& r) {
    const Rect px{r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
    const int w = std::max(1, static_cast<int>(std::lround(px.w)));
    const int h = std::max(1, static_cast<int>(std::lround(px.h)));
    // Without the sprite a red box fills the same place, so the button can still be seen.
    if (const UiRenderer::Texture* t = ui_->sprite(sprite, w, h, nullptr))
        ui_->quad(px, Colour{}, t);
    else
        box(r, rgb(0xE0283A));
}

void AdOverlayRenderer::banner(const AdOverlayView::Banner& b) {
    const Rect& r = b.rect;
    box(r, rgb(0x2E72EA));
    box(inset(r, 2), rgb(0xF4F7FC));
    // The test label: a gold tag at the strip's left end, as test ads carry one.
    const float tagHeight = std::min(r.h - 8, 30.0f);
    // The tag is centred vertically: a strip 50 high gives a tag 30 high, 10 down; a strip 30 high
    // gives 22, 4 down.
    const Rect tag{r.x + 6, r.y + (r.h - tagHeight) / 2, 84, tagHeight};
    box(tag, rgb(0xFFC233));
    words("Test Ad", 17, tag, rgb(0x0A1F44));
    // Starts 6 after the tag and ends 6 before the strip's right edge: a strip 320 wide leaves
    // 218.
    const Rect rest{tag.x + tag.w + 6, r.y, r.x + r.w - tag.x - tag.w - 12, r.h};
    words("Test banner " + b.size, 18, rest, rgb(0x12357A));
}

void AdOverlayRenderer::cover() {
    const Rect& s = view_.screen;
    box(s, rgb(0x0A1F44));
    // A lighter card in the middle, the "creative" of the test ad.
    const Rect card{s.x + s.w * 0.18f, s.y + s.h * 0.16f, s.w * 0.64f, s.h * 0.68f};
    box(card, rgb(0x4FA3FF));
    box(inset(card, 6), rgb(0x12357A));
    const Rect tag{card.x + (card.w - 180) / 2, card.y + 40, 180, 52};
    box(tag, rgb(0xFFC233));
    words("Test Ad", 30, tag, rgb(0x0A1F44));
    words(coverTitle(view_.cover), 44, Rect{card.x, card.y + 120, card.w, 70}, Colour{});
    const bool rewarded = view_.cover == AdOverlayView::Cover::Rewarded ||
                          view_.cover == AdOverlayView::Cover::RewardedInterstitial;
    const Rect line{card.x, card.y + 210, card.w, 60};
    if (rewarded) {
        const Rect lower{card.x, card.y + card.h - 120, card.w, 60};
        if (view_.rewardEarned) {
            words("Reward earned: 10 coins", 40, line, rgb(0xFFC233));
            words("Close the ad to collect it", 28, lower, Colour{});
        } else {
            // Rounded up, so 0.3 s left still reads 1 s. At zero the text changes to the waiting
            // message until the reward is marked as earned.
            const int seconds = static_cast<int>(std::ceil(view_.secondsLeft));
            words(seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward on its way",
                  48, line, rgb(0xFFC233));
            words("Closing now gives no reward", 28, lower, Colour{0.85f, 0.9f, 1, 1});
            // The countdown as a bar that fills while the ad plays.
            const Rect bar{card.x + 80, card.y + 300, card.w - 160, 24};
            box(bar, rgb(0x3A4658));
            // The share already watched: 12 s left of 30 gives 0.6. A watch time of zero counts as
            // full, which avoids dividing by it.
            const float watched =
                view_.watchSeconds > 0
                    ? std::clamp(static_cast<float>(1 - view_.secondsLeft / view_.watchSeconds),
                                 0.0f, 1.0f)
                    : 1.0f;
            box(Rect{bar.x, bar.y, bar.w * watched, bar.h}, rgb(0xFFC233));
        }
    } else {
        words("Close it with the button at the top right", 28, line, Colour{0.85f, 0.9f, 1, 1});
    }
    picture("btn_close", view_.closeButton);
}

void AdOverlayRenderer::consentForm() {
    // Partly transparent, so what was drawn before stays dimly visible around the dialog.
    box(view_.screen, Colour{0, 0, 0, 0.6f});
    const Rect& d = view_.dialog;
    box(d, rgb(0x2E72EA));
    box(inset(d, 6), Colour{});
    box(Rect{d.x + 6, d.y + 6, d.w - 12, 80}, rgb(0x12357A));
    words("Your privacy", 40, Rect{d.x, d.y + 6, d.w, 80}, Colour{});
    words(
        "We and our partners use data to show you ads and to keep the game free. "
        "You can change your choice later in the settings.",
        26, Rect{d.x + 48, d.y + 100, d.w - 96, 150}, rgb(0x0A1F44));
    box(view_.declineButton, rgb(0x6B7A90));
    words("Do not consent", 30, view_.declineButton, Colour{});
    box(view_.acceptButton, rgb(0x2E72EA));
    words("Consent", 30, view_.acceptButton, Colour{});
}

}  // namespace bl
