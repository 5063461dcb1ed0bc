/*
 * Checks banner placement and tap hit-testing as plain geometry: bannerRect turns a size and
 * anchor into a rectangle on the canvas, and an AdOverlayView, laid out anew after each change of
 * cover, reports which control lies under a point.
 */
#include "ui/AdOverlay.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

constexpr Vec2 kCanvas{1280, 720};

TEST(AdOverlayTest, BannersSitAtTheirAnchorsAtTheirSize) {
    struct Case {
        AdSize size;
        AdPosition position;
        Rect expected;
    };
    // With y growing downwards, a centred banner starts at (1280 - 320) / 2 = 480, and one at the
    // bottom right at 1280 - 728 = 552, 720 - 90 = 630.
    const Case cases[] = {
        {AdSize::fixed(320, 50), AdPosition::Top, {480, 0, 320, 50}},
        {AdSize::fixed(300, 250), AdPosition::BottomLeft, {0, 470, 300, 250}},
        {AdSize::fixed(728, 90), AdPosition::BottomRight, {552, 630, 728, 90}},
        {AdSize::anchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom, {0, 670, 1280, 50}},
        // Larger than the canvas: cut to it, never off screen.
        {AdSize::fixed(2000, 50), AdPosition::TopLeft, {0, 0, 1280, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bannerRect(c.size, c.position, kCanvas), c.expected)
            << c.size.toString() << " at " << positionName(c.position);
}

TEST(AdOverlayTest, ACoverTakesEveryTapAndItsControlsTheirOwn) {
    AdOverlayView view;
    view.banners.push_back({0, {480, 0, 320, 50}, "320x50"});
    view.layOut(kCanvas);
    // The banner spans x 480 to 800 and y 0 to 50, so the first point hits it and the second falls
    // below it, where no control claims the tap.
    EXPECT_EQ(view.controlAt(640, 25), AdOverlayView::Control::Shield);
    EXPECT_EQ(view.controlAt(640, 400), AdOverlayView::Control::None);

    view.cover = AdOverlayView::Cover::Interstitial;
    view.layOut(kCanvas);
    const Rect& close = view.closeButton;
    EXPECT_EQ(view.controlAt(close.x + close.w / 2, close.y + close.h / 2),
              AdOverlayView::Control::Close);
    EXPECT_EQ(view.controlAt(640, 400), AdOverlayView::Control::Shield);
    EXPECT_EQ(view.controlAt(5, 700), AdOverlayView::Control::Shield);

    view.cover = AdOverlayView::Cover::ConsentForm;
    view.layOut(kCanvas);
    const Rect& yes = view.acceptButton;
    const Rect& no = view.declineButton;
    // One unit in from the corner keeps the point inside the button whatever place the layout gave
    // it.
    EXPECT_EQ(view.controlAt(yes.x + 1, yes.y + 1), AdOverlayView::Control::ConsentAccept);
    EXPECT_EQ(view.controlAt(no.x + 1, no.y + 1), AdOverlayView::Control::ConsentDecline);
    EXPECT_EQ(view.controlAt(1220, 60), AdOverlayView::Control::Shield);  // no close here
}

}  // namespace
}  // namespace bl
