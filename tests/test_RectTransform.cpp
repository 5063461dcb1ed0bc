/*
 * Checks how a rectangle is placed inside its parent from anchors, pivot, offset and size, and
 * which points a rectangle counts as inside, with y growing downwards.
 */
#include "ui/RectTransform.h"

#include <gtest/gtest.h>

namespace bl::test {
namespace {

TEST(RectTransformTest, LaysOutInsideTheParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, offset, size;
        Rect expected;
    };
    const Rect parent{100, 50, 400, 200};
    // The size adds to the span between the anchors, and the pivot sits at its own fraction of
    // that span, moved by the offset. Top strip: width 400 - 20 = 380, x = 100 + 200 - 190 = 110,
    // y = 50 + 5 = 55.
    const Case cases[] = {
        {"defaults fill the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, parent},
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {80, 40},
         {260, 130, 80, 40}},
        {"bottom right corner, inset",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {50, 30},
         {440, 200, 50, 30}},
        {"top strip, stretched and shrunk",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {-20, 60},
         {110, 55, 380, 60}},
        {"pivot at top left, offset down",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 10},
         {20, 20},
         {300, 160, 20, 20}},
    };
    for (const Case& c : cases) {
        RectTransform t;
        t.anchorMin = c.anchorMin;
        t.anchorMax = c.anchorMax;
        t.pivot = c.pivot;
        t.offset = c.offset;
        t.size = c.size;
        EXPECT_EQ(t.layout(parent), c.expected) << c.what;
    }
}

// The right and bottom edges are left out, here x = 10 + 30 = 40, so touching rectangles share no
// point.
TEST(RectTransformTest, ContainsItsTopLeftEdgesOnly) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.contains(39.9f, 59.9f));
    EXPECT_FALSE(r.contains(40, 30));  // the next rectangle's edge
    EXPECT_FALSE(r.contains(20, 60));
    EXPECT_FALSE(r.contains(9.9f, 30));
}

}  // namespace
}  // namespace bl::test
