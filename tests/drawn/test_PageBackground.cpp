/*
 * Plays short sequences of page events into a PageBackground and checks the Change each returns.
 * The page is away while its tab is hidden or while it is upright in a level, and a change is
 * expected only when that combined state flips. Steps run in order on one page per case, because
 * each answer depends on those before it.
 */
#include "frontend/PageBackground.h"

#include <gtest/gtest.h>

#include <vector>

namespace bl {
namespace {

using Change = PageBackground::Change;

// One thing that happens to the page, and the change of background it must make.
struct Step {
    // Only Frame steps use upright and inLevel; in Hide and Show rows the two false values are
    // filler.
    enum Kind { Hide, Show, Frame } kind;
    bool upright = false;
    bool inLevel = false;
    Change expected = Change::None;
};

Change apply(PageBackground& page, const Step& step) {
    switch (step.kind) {
        case Step::Hide:
            return page.setHidden(true);
        case Step::Show:
            return page.setHidden(false);
        case Step::Frame:
            break;
    }
    return page.setUpright(step.upright, step.inLevel);
}

TEST(PageBackgroundTest, UprightInALevelIsTheBackgroundAsAHiddenTabIs) {
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"upright mid-level pauses, turned back resumes",
         {{Step::Frame, false, true, Change::None},
          {Step::Frame, true, true, Change::WentAway},
          {Step::Frame, true, true, Change::None},
          {Step::Frame, false, true, Change::CameBack}}},
        {"upright in the menus goes on",
         {{Step::Frame, true, false, Change::None}, {Step::Frame, false, false, Change::None}}},
        {"a level that starts while upright pauses",
         {{Step::Frame, true, false, Change::None}, {Step::Frame, true, true, Change::WentAway}}},
        {"hidden and shown",
         {{Step::Hide, false, false, Change::WentAway},
          {Step::Show, false, false, Change::CameBack}}},
        {"hidden while upright is one trip away, back only when both end",
         {{Step::Frame, true, true, Change::WentAway},
          {Step::Hide, false, false, Change::None},
          {Step::Show, false, false, Change::None},
          {Step::Frame, true, true, Change::None},
          {Step::Frame, false, true, Change::CameBack}}},
        {"turned back while hidden comes back with the tab",
         {{Step::Frame, true, true, Change::WentAway},
          {Step::Hide, false, false, Change::None},
          {Step::Frame, false, true, Change::None},
          {Step::Show, false, false, Change::CameBack}}},
    };
    // In the last case, turning upright gives WentAway, hiding adds nothing, turning back gives
    // None because the tab is still hidden, and showing it gives CameBack.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageBackground page;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            // EXPECT_EQ carries on after a mismatch, so one wrong step may upset later ones; the
            // lowest traced index is where to look first.
            EXPECT_EQ(apply(page, c.steps[i]), c.steps[i].expected);
        }
    }
}

}  // namespace
}  // namespace bl
