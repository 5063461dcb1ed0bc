// The props beside the roads in the physics world: each kind's collider, a knocked prop falling
// away from the car and staying down, a solid one stopping it, and the level's edge.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "generators/KnockableProp.h"
#include "generators/LevelEdge.h"
#include "generators/PropKinds.h"
#include "hud/GuideMarker.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"

namespace bl::test {
namespace {

TEST(PropKinds, EveryKindBesideTheRoadsHasAColliderRule) {
    struct Case {
        const char* model;
        PropResponse response;
    };
    const Case cases[] = {{"lamp_post", PropResponse::Knocked}, {"fence", PropResponse::Knocked},
                          {"tree", PropResponse::Solid},        {"pine", PropResponse::Solid},
                          {"hedge", PropResponse::Solid},       {"tank", PropResponse::Solid},
                          {"container", PropResponse::Solid},   {"crane", PropResponse::Solid},
                          {"bollard", PropResponse::Solid}};
    for (const Case& c : cases) {
        // A missing rule ends the test here, because the next line reads through the pointer.
        const PropRule* rule = propRuleFor(c.model);
        ASSERT_NE(rule, nullptr) << c.model;
        EXPECT_EQ(rule->response, c.response) << c.model;
    }
    // A model without a rule gives null, so callers must check before using the result.
    EXPECT_EQ(propRuleFor("officer"), nullptr);
}

class PropHitTest : public PhysicsFixture {
protected:
    // The model must have a rule, since the looked-up pointer is dereferenced unchecked. The
    // object is activated last, once its renderer and collider are both in place.
    SceneObject& prop(const char* model, Vec3 at) {
        SceneObject& o = make(model, at);
        o.addComponent<MeshRenderer>()->model = model;
        addPropCollider(o, *propRuleFor(model));
        world.activate(o);
        return o;
    }
};

// The car's front starts 2.3 m ahead of its centre, so at 20 m/s it covers the 17.7 m to the
// post's centre in about 0.9 s, leaving over a second for the fall.
TEST_F(PropHitTest, ACarKnocksALampPostOverAndLosesSomeSpeed) {
    SceneObject& lamp = prop("lamp_post", {0, 0, 20});
    RigidBody& car = mover("Car", {0, 0, 0}, 1400, {2, 1.5f, 4.6f});
    car.velocity = Vec3(0, 0, 20);
    seconds(2);
    const auto* knock = lamp.getComponent<KnockableProp>();
    ASSERT_TRUE(knock->knocked);
    EXPECT_EQ(knock->knockedBy, car.object().id());
    // It lies along the way the car went, its top towards +z, and stays where it stood.
    const Vec3 up = lamp.rotation() * Vec3(0, 1, 0);
    // The up vector's z is the cosine of its angle to +z, so above 0.95 means the top lies within
    // about 18 degrees of the car's direction.
    EXPECT_GT(up.z, 0.95f);
    EXPECT_EQ(lamp.position(), Vec3(0, 0, 20));
    EXPECT_FALSE(lamp.getComponent<Collider>()->enabled());
    // The car went on past it, a little slower.
    EXPECT_GT(car.object().position().z, 30.0f);
    EXPECT_NEAR(car.velocity.z, 20 * (1 - knock->slowdown), 0.5f);
}

TEST_F(PropHitTest, SlowOrLightBodiesLeaveALampPostStanding) {
    struct Case {
        float mass, speed;
    };
    for (const Case c : {Case{1400, 2}, Case{80, 10}}) {
        // x grows with the mass, 875 for 1400 kg and 50 for 80 kg, so the two runs share one world
        // without meeting.
        SceneObject& lamp = prop("lamp_post", {50.0f * c.mass / 80, 0, 3});
        RigidBody& body = mover("Body", {lamp.position().x, 0, 0}, c.mass, {0.8f, 1, 0.8f});
        body.velocity = Vec3(0, 0, c.speed);
        seconds(0.5);
        EXPECT_FALSE(lamp.getComponent<KnockableProp>()->knocked) << c.mass;
        EXPECT_EQ(lamp.rotation(), Quat(1, 0, 0, 0));
    }
}

TEST_F(PropHitTest, AContainerStopsACarAtFullSpeed) {
    prop("container", {0, 0, 20});
    RigidBody& car = mover("Car", {0, 0, 0}, 1400, {2, 1.5f, 4.6f});
    car.velocity = Vec3(0, 0, 40);
    seconds(2);
    // The limit is 14.8: the container's centre at 20, less 3 for its near half and 2.3 for half
    // the car's length, plus 0.1 of tolerance. Unstopped, the car would reach 80.
    EXPECT_LT(car.object().position().z, 20.0f - 3.0f - 2.3f + 0.1f);
}

TEST_F(PropHitTest, TheLevelEdgeHoldsACarInsideOnEverySide) {
    SceneObject& o = make("Edge", {100, 0, 0});
    auto* edge = o.addComponent<LevelEdge>();
    edge->size = Vec3(200, 0, 100);
    world.activate(o);
    EXPECT_EQ(edge->built(), 4);  // the walls alone: no models asked for
    const Vec3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.7f, 0, 0.7f}};
    int n = 0;
    for (const Vec3& way : ways) {
        RigidBody& car = mover("Car" + std::to_string(++n), {100, 0, 0}, 1400, {2, 1.5f, 4.6f});
        // At 44 m/s for 6 s a car would cover 264 m, far beyond the walls 100 m away in x and 50 m
        // in z. The diagonal one makes about 185 m on each axis, so it meets two walls.
        car.velocity = way * 44.0f;
        seconds(6);
        EXPECT_TRUE(edge->contains(car.object().position())) << n;
        // Every car starts from the same centre, so the finished one is taken out of the next
        // one's way.
        car.object().setActive(false);
    }
    EXPECT_FALSE(edge->contains(Vec3(201, 0, 0)));
    EXPECT_TRUE(edge->contains(Vec3(199, 0, 49)));
}

TEST(GuideMarker, TheDistanceReadsInMetresThenTens) {
    struct Case {
        float metres;
        const char* caption;
        const char* text;
    };
    // Below 100 the metres are rounded to a whole number, above it to the nearest ten, so 1255
    // reads 1260. An empty caption leaves no leading space.
    const Case cases[] = {{7.4f, "NEXT", "NEXT 7 m"},
                          {99.4f, "NEXT", "NEXT 99 m"},
                          {243.0f, "NEXT", "NEXT 240 m"},
                          {1255.0f, "", "1260 m"}};
    for (const Case& c : cases) EXPECT_EQ(GuideMarker::label(c.caption, c.metres), c.text);
}

}  // namespace
}  // namespace bl::test
