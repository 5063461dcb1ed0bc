/*
 * Checks clips parsed from JSON text and the poses sampled from them: interpolation between keys,
 * wrapping or holding outside the clip's duration, blending and layering, and the refusal of
 * malformed clips. Poses are compared by turning each joint's quaternion back into a forward-back
 * angle, so the expected values read in the same degrees as the keys. Parsing reports through a
 * bool and an error string, and the refusal cases look at both.
 */
#include "look/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bl {
namespace {

// The leg's forward-back angle in degrees: how far the turn swings a leg hanging down.
float swing(const Quat& turn) {
    // A turn of 30 degrees about x takes the foot to about (0, -0.87, -0.5), and atan2(0.5, 0.87)
    // gives 30 again. The rest turn leaves the foot straight down and gives 0.
    const Vec3 foot = turn * Vec3(0, -1, 0);
    return glm::degrees(std::atan2(-foot.z, -foot.y));
}

// The leg starts and ends at 30, so the looping clip has no jump where it wraps. The two variants
// differ in the loop flag alone.
AnimationClip stride(bool loop) {
    AnimationClip clip;
    std::string error;
    EXPECT_TRUE(AnimationClip::parse(std::string(R"({"duration": 1, "loop": )") +
                                         (loop ? "true" : "false") +
                                         R"(, "speed": 1.5, "tracks": {
            "legL": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]],
            "head": [[0.25, 10, 0, 0]]}})",
                                     "stride", clip, error))
        << error;
    return clip;
}

TEST(AnimationClip, SamplesBetweenKeysAndWrapsOrHolds) {
    const AnimationClip looping = stride(true), once = stride(false);
    // The clip's speed is 1.5, yet the samples below land on the keys' own times: sample takes
    // clip time and does not apply speed.
    EXPECT_FLOAT_EQ(looping.speed, 1.5f);
    struct Case {
        double time;
        float loopingSwing, onceSwing;
    };
    // At 1.25 the looping clip wraps to 0.25, half way from 30 to -30, so 0; the other holds its
    // last key, 30. Going backwards, -0.25 wraps to 0.75 and -1.5 to 0.5. The time 1e9 + 0.5 keeps
    // its half second in a double, where a float would lose it.
    const Case cases[] = {
        {0.0, 30, 30},   {0.25, 0, 0},         {0.5, -30, -30}, {0.75, 0, 0},
        {1.25, 0, 30},   {2.5, -30, 30},       {-0.25, 0, 30},  // before the start: wraps or holds
        {-1.5, -30, 30}, {1e9 + 0.5, -30, 30},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(swing(looping.sample(c.time).turnOf("legL")), c.loopingSwing, 0.05f)
            << "looping at " << c.time;
        EXPECT_NEAR(swing(once.sample(c.time).turnOf("legL")), c.onceSwing, 0.05f)
            << "once at " << c.time;
    }
    // A single key holds everywhere; a time that is no number samples the start.
    EXPECT_NEAR(swing(looping.sample(0.9).turnOf("head")), 10, 0.05f);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_NEAR(swing(looping.sample(bad).turnOf("legL")), 30, 0.05f);
    // A joint the clip does not move keeps its rest turn.
    EXPECT_NEAR(swing(looping.sample(0.5).turnOf("armL")), 0, 1e-4f);
}

TEST(AnimationClip, BlendsAndLayersPoses) {
    FigurePose walk, aim;
    walk.set("legL", quatFromEuler({40, 0, 0}));
    walk.set("armR", quatFromEuler({20, 0, 0}));
    aim.set("armR", quatFromEuler({-80, 0, 0}));
    struct Case {
        float weight, leg, arm;
    };
    // Half way meets in the middle; a joint only one side has blends with the rest turn.
    const Case cases[] = {{0, 40, 20},  {0.5f, 20, -30}, {1, 0, -80},
                          {-3, 40, 20}, {7, 0, -80},     {std::nanf(""), 40, 20}};
    for (const Case& c : cases) {
        // At 0.5 the leg goes half way from 40 to rest, 20, and the arm half way from 20 to -80,
        // -30. Weights of -3 and 7 act as 0 and 1, and a weight that is no number acts as 0.
        const FigurePose mixed = FigurePose::blend(walk, aim, c.weight);
        EXPECT_NEAR(swing(mixed.turnOf("legL")), c.leg, 0.05f) << c.weight;
        EXPECT_NEAR(swing(mixed.turnOf("armR")), c.arm, 0.05f) << c.weight;
    }
    FigurePose layered = walk;
    // Overlay replaces the joints that aim sets and leaves the leg, which aim lacks, to the walk.
    layered.overlay(aim);
    EXPECT_NEAR(swing(layered.turnOf("legL")), 40, 0.05f);
    EXPECT_NEAR(swing(layered.turnOf("armR")), -80, 0.05f);
    // A flinch adds to the walk's swing, at the weight it is given.
    FigurePose flinch;
    flinch.set("legL", quatFromEuler({-10, 0, 0}));
    FigurePose added = walk;
    // Half of -10 on top of 40 gives 35.
    added.add(flinch, 0.5f);
    EXPECT_NEAR(swing(added.turnOf("legL")), 35, 0.05f);
}

TEST(AnimationClip, RefusesBrokenClipsInOneLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"[1, 2]", "a clip is"},
        {R"({"tracks": {}, "fps": 30})", "unknown key \"fps\""},
        {R"({"duration": 0, "tracks": {}})", "duration must be"},
        {R"({"duration": 1e9, "tracks": {}})", "duration must be"},
        {R"({"loop": 1, "tracks": {}})", "loop must be"},
        {R"({"speed": -2, "tracks": {}})", "speed must be"},
        {R"({"tracks": {"../legL": [[0, 0, 0, 0]]}})", "not a plain joint name"},
        {R"({"tracks": {"legL": []}})", "needs a list of keys"},
        {R"({"duration": 1, "tracks": {"legL": [[2, 0, 0, 0]]}})", "time must be within"},
        {R"({"tracks": {"legL": [[0.5, 0, 0, 0], [0.5, 1, 0, 0]]}})", "must rise"},
        {R"({"tracks": {"legL": [[0, 720, 0, 0]]}})", "within -360 to 360"},
        {R"({"tracks": {"legL": [[0, 0, 0]]}})", "must be [time, x, y, z]"},
    };
    for (const Case& c : cases) {
        AnimationClip clip;
        std::string error;
        EXPECT_FALSE(AnimationClip::parse(c.text, "c", clip, error)) << c.text;
        // Matches a fragment, so the rest of the message may change without breaking the case.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // A name that would climb out of the data directory gets an empty path.
    EXPECT_TRUE(AnimationClip::pathOf("data", "../walk").empty());
}

}  // namespace
}  // namespace bl
