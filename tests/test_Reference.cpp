/*
 * Checks how a reference text is split into a kind, a head and a list of steps, and that malformed
 * text gives no reference but a message. Steps are compared as text rebuilt by a helper, which
 * keeps each case to one row.
 */
#include "driver/Reference.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

using Kind = Reference::Kind;

// The steps as text: ".a[2].b".
std::string stepsOf(const Reference& ref) {
    std::string out;
    for (const auto& s : ref.steps)
        out += s.isName() ? "." + s.name : "[" + std::to_string(s.index) + "]";
    return out;
}

TEST(Reference, ParsesEveryForm) {
    struct Case {
        const char* text;
        Kind kind;
        const char* head;
        const char* steps;
    };
    // A path keeps its leading slash in the head and ends at the first dot. A pref takes all that
    // follows its prefix, so the dot in "Vehicle.Owned=1" starts no step.
    const Case cases[] = {
        {"Mainmenu", Kind::Class, "Mainmenu", ""},
        {"AdmobAdManager.banner[1].isAlwaysShowingAd", Kind::Class, "AdmobAdManager",
         ".banner[1].isAlwaysShowingAd"},
        {"GAMEPLAYPOLICE.LEVEL[0].child[2].active", Kind::Class, "GAMEPLAYPOLICE",
         ".LEVEL[0].child[2].active"},
        {"PlayerSelectionController::currentPlayer", Kind::Static, "PlayerSelectionController", ""},
        {"tag:Ai_Car.position", Kind::Tag, "Ai_Car", ".position"},
        {"new:Enemy", Kind::New, "Enemy", ""},
        {"/Canvas/GaragePanel/Next.interactable", Kind::Path, "/Canvas/GaragePanel/Next",
         ".interactable"},
        {"/Canvas", Kind::Path, "/Canvas", ""},
        {"count:NextTrigger", Kind::Count, "NextTrigger", ""},
        {"pref:Vehicle.Owned=1", Kind::Pref, "Vehicle.Owned=1", ""},
        {"timescale", Kind::Word, "timescale", ""},
        {"controlmode", Kind::Word, "controlmode", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto ref = Reference::parse(c.text, error);
        // Must stop the test on failure, as the lines below dereference ref.
        ASSERT_TRUE(ref) << c.text << ": " << error;
        EXPECT_EQ(ref->kind, c.kind) << c.text;
        EXPECT_EQ(ref->head, c.head) << c.text;
        EXPECT_EQ(stepsOf(*ref), c.steps) << c.text;
    }
}

TEST(Reference, RejectsMalformedReferences) {
    for (const char* text :
         {"", ".x", "A.", "A..b", "A[", "A[]", "A[-1]", "A[1x]", "A::", "A b", "/", "/A/", "//A",
          "new:A.b", "count:", "tag:.x", "A[99999999999999999999]"}) {
        // Fresh for each text, so a message left by the previous one cannot satisfy the check. The
        // last text has an index too large for 64 bits.
        std::string error;
        EXPECT_FALSE(Reference::parse(text, error)) << text;
        EXPECT_NE(error, "") << text;
    }
}

}  // namespace
}  // namespace bl
