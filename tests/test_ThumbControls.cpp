// The on-screen controls of both sets at every screen shape a phone or a tablet has: inside the
// safe area, big enough for a thumb, within a thumb's reach of their corner, and clear of the
// top banner that shows while the player drives and fights.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "packages/vehicle/DrivingControls.h"
#include "shooter/OnFootControls.h"
#include "ui/AdOverlay.h"
#include "ui/UiCanvas.h"

namespace bl {
namespace {

// About 4 cm on a phone 7 cm high in landscape: a thumb resting at the corner covers more.
constexpr float kThumbReach = 400;

struct Shape {
    const char* name;
    int w, h;
    SafeInsets pixels;
};

const Shape kShapes[] = {
    {"16:9", 1280, 720, {}},
    {"small 16:9 phone", 1334, 750, {}},
    {"19.5:9 with a notch", 2340, 1080, {132, 0, 132, 63}},
    {"21:9", 2520, 1080, {}},
    {"4:3 tablet", 2048, 1536, {0, 0, 0, 30}},
};

enum class Corner { LowerLeft, LowerRight };

struct Control {
    std::string name;
    Rect rect;
    Corner corner;
};

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect circle(float x, float y, float r) {
    return {x - r, y - r, 2 * r, 2 * r};
}

Rect of(const CanvasRect& r) {
    return {r.x, r.y, r.w, r.h};
}

std::vector<Control> controlsOn(const Rect& safe) {
    const DrivingControlsLayout d = DrivingControlsLayout::within({safe.x, safe.y, safe.w, safe.h});
    const TouchLayout f = TouchLayout::within(safe.x, safe.y, safe.w, safe.h);
    using C = Corner;
    return {
        {"left arrow", of(d.left), C::LowerLeft},
        {"right arrow", of(d.right), C::LowerLeft},
        {"wheel", circle(d.wheelX, d.wheelY, d.wheelRadius), C::LowerLeft},
        {"brake", of(d.brake), C::LowerRight},
        {"gas", of(d.gas), C::LowerRight},
        {"stick", circle(f.joystickX, f.joystickY, f.joystickRadius), C::LowerLeft},
        {"fire", circle(f.fireX, f.fireY, f.fireRadius), C::LowerRight},
        {"reload", circle(f.reloadX, f.reloadY, f.reloadRadius), C::LowerRight},
        {"run", circle(f.runX, f.runY, f.runRadius), C::LowerRight},
    };
}

TEST(ThumbControls, StayInTheSafeAreaWithinReachAndClearOfTheTopBanner) {
    for (const Shape& shape : kShapes) {
        const Vec2 canvas = UiCanvas::sizeFor(shape.w, shape.h);
        const float scale = UiCanvas::scaleFor(shape.w, shape.h);
        const SafeInsets& p = shape.pixels;
        const Rect safe{p.left / scale, p.top / scale, canvas.x - (p.left + p.right) / scale,
                        canvas.y - (p.top + p.bottom) / scale};
        const Rect banner = bannerRect(AdSize::fixed(320, 50), AdPosition::Top, canvas);
        for (const Control& c : controlsOn(safe)) {
            const std::string where = std::string(shape.name) + ": " + c.name;
            const Rect& r = c.rect;
            EXPECT_GE(r.x, safe.x) << where;
            EXPECT_GE(r.y, safe.y) << where;
            EXPECT_LE(r.x + r.w, safe.x + safe.w + 1e-3f) << where;
            EXPECT_LE(r.y + r.h, safe.y + safe.h + 1e-3f) << where;
            EXPECT_GE(std::min(r.w, r.h), UiCanvas::kMinTouchTarget) << where;
            const float cornerX = c.corner == Corner::LowerLeft ? safe.x : safe.x + safe.w;
            const float cornerY = safe.y + safe.h;
            const float reach = std::hypot(r.x + r.w / 2 - cornerX, r.y + r.h / 2 - cornerY);
            EXPECT_LE(reach, kThumbReach) << where;
            EXPECT_FALSE(overlaps(r, banner)) << where;
        }
        // The two thumbs' sets keep apart: nothing of the left set reaches the right one.
        const std::vector<Control> all = controlsOn(safe);
        for (const Control& a : all)
            for (const Control& b : all)
                if (a.corner == Corner::LowerLeft && b.corner == Corner::LowerRight) {
                    EXPECT_FALSE(overlaps(a.rect, b.rect))
                        << shape.name << ": " << a.name << " and " << b.name;
                }
    }
}

TEST(ThumbControls, TheReferenceShapeKeepsTheReferenceLayout) {
    const DrivingControlsLayout reference;
    const DrivingControlsLayout d = DrivingControlsLayout::within({0, 0, 1280, 720});
    EXPECT_EQ(d.gas.x, reference.gas.x);
    EXPECT_EQ(d.left.y, reference.left.y);
    EXPECT_EQ(d.wheelX, reference.wheelX);
    const TouchLayout f = TouchLayout::within(0, 0, 1280, 720);
    EXPECT_EQ(f.fireX, kTouchLayout.fireX);
    EXPECT_EQ(f.reloadY, kTouchLayout.reloadY);
    EXPECT_EQ(f.lookFromX, kTouchLayout.lookFromX);
}

}  // namespace
}  // namespace bl
