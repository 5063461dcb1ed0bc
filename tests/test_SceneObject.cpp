#include "engine/SceneObject.h"

#include <gtest/gtest.h>

#include "engine/World.h"

namespace bl::test {
namespace {

// Within float rounding of the composed placement: a few units in the last place at that size.
void expectNear(const Vec3& actual, const Vec3& expected) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f + 1e-6f * glm::length(expected)) << "axis " << i;
}

// A car at (10, 0, 5) turned to face east, with a light bar on its roof, half a metre forward.
class SceneObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        car.setLocalPosition({10, 0, 5});
        car.setLocalEulerAngles({0, 90, 0});
        bar.setLocalPosition({0, 1.5f, 0.5f});
    }
    World world;
    SceneObject& car = world.createObject("Car");
    SceneObject& bar = world.createObject("Bar", &car);
};

TEST_F(SceneObjectTest, ChildPlacementComposesTheParentChain) {
    // Forward (+z) of a car facing east is +x.
    expectNear(bar.position(), {10.5f, 1.5f, 5});
    expectNear(bar.eulerAngles(), {0, 90, 0});
    SceneObject& lamp = world.createObject("Lamp", &bar);
    lamp.setLocalPosition({1, 0, 0});
    lamp.setLocalEulerAngles({0, 90, 0});
    expectNear(lamp.position(), {10.5f, 1.5f, 4});
    expectNear(lamp.eulerAngles(), {0, 180, 0});
}

TEST_F(SceneObjectTest, ChildFollowsItsParent) {
    car.setPosition({0, 0, 0});
    car.setEulerAngles({0, 180, 0});
    expectNear(bar.position(), {0, 1.5f, -0.5f});
    expectNear(bar.eulerAngles(), {0, 180, 0});
    // Its own placement relative to the car is untouched.
    expectNear(bar.localPosition(), {0, 1.5f, 0.5f});
}

TEST_F(SceneObjectTest, WorldWritesLandWhereAsked) {
    struct Case {
        Vec3 position;
        Vec3 euler;
    };
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{-3, 2, 40}, {10, 270, 0}},
                          Case{{1e3f, 0, -7.5f}, {0, 45, 30}}}) {
        bar.setPosition(c.position);
        bar.setEulerAngles(c.euler);
        expectNear(bar.position(), c.position);
        expectNear(bar.eulerAngles(), c.euler);
    }
    // A root's world placement is its local one, exactly.
    car.setPosition({1.1f, 2.2f, 3.3f});
    EXPECT_EQ(car.localPosition(), Vec3(1.1f, 2.2f, 3.3f));
}

}  // namespace
}  // namespace bl::test
