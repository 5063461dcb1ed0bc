// The game's one random generator: its streams are part of what a seed means (the blocks and
// traffic of a scene, the fights of a run), so their first values are pinned here.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/RunSeed.h"

namespace bl {
namespace {

TEST(Random, ThirtyTwoBitStreamsOfSpreadSeeds) {
    struct Case {
        uint32_t seed;
        uint32_t first, second;
        float third;
    };
    const Case cases[] = {
        {0, 1359758873u, 3761132862u, 0.483300149f},
        {1, 2726006539u, 2697616902u, 0.540399253f},
        {7, 2302196500u, 1427436313u, 0.646505475f},
        {4000000000u, 1881542297u, 2405153283u, 0.982168615f},
    };
    for (const Case& c : cases) {
        Random32 r = Random32::spread(c.seed);
        EXPECT_EQ(r.next(), c.first) << c.seed;
        EXPECT_EQ(r.next(), c.second) << c.seed;
        EXPECT_EQ(r.unit(), c.third) << c.seed;
    }
}

TEST(Random, SixtyFourBitStreams) {
    struct Case {
        uint64_t state;
        float first, second;
    };
    const Case cases[] = {
        {0, 0.719588161f, -0.211397409f},  // zero would stay zero: the golden ratio's bits
        {1, -1.0f, -0.874992251f},
        {0x123456789abcdefull, -0.506591797f, -0.246594906f},
    };
    for (const Case& c : cases) {
        Random64 r(c.state);
        EXPECT_EQ(r.signedUnit(), c.first) << c.state;
        EXPECT_EQ(r.signedUnit(), c.second) << c.state;
    }
}

TEST(Random, UnitStaysBelowOneAndBetweenWithinItsBounds) {
    Random32 small(1);
    Random64 large(1);
    for (int i = 0; i < 10000; ++i) {
        const float a = small.unit(), b = large.unit();
        ASSERT_TRUE(a >= 0.0f && a < 1.0f) << a;
        ASSERT_TRUE(b >= 0.0f && b < 1.0f) << b;
        const float x = small.between(0.55f, 0.85f);
        ASSERT_TRUE(x >= 0.55f && x <= 0.85f) << x;
    }
}

TEST(Random, RunStreamsFollowTheSeedAndTheSalt) {
    const uint64_t before = runSeed();
    setRunSeed(7);
    Random64 a = runRandom(42), b = runRandom(42), other = runRandom(43);
    setRunSeed(8);
    Random64 reseeded = runRandom(42);
    setRunSeed(before);
    const uint64_t first = a.next();
    EXPECT_EQ(first, b.next());
    EXPECT_NE(first, other.next());
    EXPECT_NE(first, reseeded.next());
}

}  // namespace
}  // namespace bl
