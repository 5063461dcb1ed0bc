#include "bot/Route.h"

#include <gtest/gtest.h>

#include "bot/CarPilot.h"
#include "packages/vehicle/DriveInput.h"

namespace bl {
namespace {

// An L: 100 m north, then 50 m east.
Route lRoute() {
    return Route({{0, 0, 0}, {0, 0, 100}, {50, 0, 100}});
}

TEST(RouteTest, PointsAlongTheLegsAndClampedAtTheEnds) {
    const Route route = lRoute();
    EXPECT_FLOAT_EQ(route.length(), 150.0f);
    struct Case {
        float along, x, z;
    } cases[] = {{-5, 0, 0}, {40, 0, 40}, {100, 0, 100}, {120, 20, 100}, {400, 50, 100}};
    for (const Case& c : cases) {
        const Vec3 p = route.pointAt(c.along);
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.along;
        EXPECT_NEAR(p.z, c.z, 1e-4) << c.along;
    }
}

TEST(RouteTest, ProgressFollowsTheCarForwardOnly) {
    Route route = lRoute();
    route.advance({3, 0, 30});  // beside the first leg
    EXPECT_NEAR(route.progress(), 30.0f, 1e-3);
    route.advance({1, 0, 10});  // swinging back does not undo it
    EXPECT_NEAR(route.progress(), 30.0f, 1e-3);
    route.advance({2, 0, 60});
    route.advance({2, 0, 97});
    route.advance({30, 0, 98});  // round the corner
    EXPECT_NEAR(route.progress(), 130.0f, 1e-3);
}

TEST(RouteTest, ProgressLooksOnlyAWindowAhead) {
    // A route that doubles back: standing at its start, the return leg is nearer the end than
    // the car has come; the window keeps the progress on the outward leg.
    Route route({{0, 0, 0}, {0, 0, 100}, {5, 0, 100}, {5, 0, 0}});
    route.advance({4, 0, 5});
    EXPECT_LT(route.progress(), 40.0f);
}

TEST(RouteTest, NextTurnSeesTheCornerAhead) {
    Route route = lRoute();
    float distance = 0;
    EXPECT_NEAR(route.nextTurn(120.0f, distance), 90.0f, 1e-3);
    EXPECT_NEAR(distance, 100.0f, 1e-3);
    EXPECT_EQ(route.nextTurn(50.0f, distance), 0.0f);  // too far ahead yet
    EXPECT_FLOAT_EQ(distance, 50.0f);
}

TEST(CarPilotTest, SteersTowardsTheTargetAndSlowsForOneBehind) {
    CarPilot pilot;
    const CarPilot::Car car{{0, 0, 0}, 0.0f, 20.0f};  // heading +z at 20 m/s
    struct Case {
        Vec3 target;
        float steerSign;
        bool brakes;
    } cases[] = {
        {{0, 0, 50}, 0, false},   // dead ahead: straight on
        {{20, 0, 50}, 1, false},  // ahead to the right
        {{-20, 0, 50}, -1, false},
        {{5, 0, -40}, 1, true},  // behind: a tight turn at a crawl
    };
    for (const Case& c : cases) {
        const DriveInput input = pilot.steer(car, c.target, 30.0f, 1.0f / 60);
        if (c.steerSign == 0)
            EXPECT_EQ(input.steer, 0.0f);
        else
            EXPECT_GT(input.steer * c.steerSign, 0.0f);
        EXPECT_EQ(input.brake > 0, c.brakes) << c.target.x << " " << c.target.z;
    }
}

TEST(CarPilotTest, BacksUpTurnedTheOtherWayWhenPushingWithoutMoving) {
    CarPilot pilot;
    const CarPilot::Car stuck{{0, 0, 0}, 0.0f, 0.0f};
    const Vec3 target{20, 0, 50};
    DriveInput input;
    for (int frame = 0; frame < 60; ++frame) input = pilot.steer(stuck, target, 20.0f, 1.0f / 60);
    EXPECT_LT(input.throttle, 0.0f);
    EXPECT_LT(input.steer, 0.0f);
    // Once the back-up has run its time, it drives for the target again.
    for (int frame = 0; frame < 61; ++frame) input = pilot.steer(stuck, target, 20.0f, 1.0f / 60);
    EXPECT_GT(input.throttle, 0.0f);
}

}  // namespace
}  // namespace bl
