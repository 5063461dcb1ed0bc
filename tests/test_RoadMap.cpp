#include "generators/RoadMap.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

// Two streets in an L, meeting at (0, 100), and a third off the end of the second.
RoadMap lStreets() {
    return RoadMap({{{0, 0, -6}, {0, 0, 106}, 6},
                    {{-6, 0, 100}, {200, 0, 100}, 6},
                    {{200, 0, 100}, {200, 0, 300}, 6}});
}

bool passesNear(const std::vector<Vec3>& way, float x, float z) {
    for (const Vec3& p : way)
        if (std::hypot(p.x - x, p.z - z) < 1.0f) return true;
    return false;
}

TEST(RoadMapTest, TheWayTurnsAtTheJunctionsInsteadOfCuttingTheBlock) {
    const std::vector<Vec3> way = lStreets().way({0, 0, 20}, {200, 0, 250});
    ASSERT_GE(way.size(), 4u);
    EXPECT_FLOAT_EQ(way.front().z, 20.0f);
    EXPECT_FLOAT_EQ(way.back().z, 250.0f);
    EXPECT_TRUE(passesNear(way, 0, 100));
    EXPECT_TRUE(passesNear(way, 200, 100));
    // Every point keeps to a street: none inside the block between them.
    for (const Vec3& p : way) EXPECT_TRUE(p.x < 7 || p.z > 93 || p.x > 193) << p.x << " " << p.z;
}

TEST(RoadMapTest, OnOneStreetTheWayIsStraight) {
    const std::vector<Vec3> way = lStreets().way({0, 0, 10}, {0, 0, 80});
    for (const Vec3& p : way) EXPECT_NEAR(p.x, 0.0f, 1e-4);
}

TEST(RoadMapTest, WithoutRoadsOrAWayThereItGoesStraight) {
    EXPECT_EQ(RoadMap().way({0, 0, 0}, {5, 0, 5}).size(), 2u);
    // Two streets that never meet.
    const RoadMap apart({{{0, 0, 0}, {0, 0, 100}, 6}, {{50, 0, 0}, {50, 0, 100}, 6}});
    EXPECT_EQ(apart.way({0, 0, 10}, {50, 0, 90}).size(), 2u);
}

}  // namespace
}  // namespace bl
