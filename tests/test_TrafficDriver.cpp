// A civilian driver on real physics, on roads built in code: it keeps to its lane, stops behind
// what stands in it, makes way for a siren and drives the same way every time.
#include "vehicle/TrafficDriver.h"

#include <cstring>

#include "PhysicsFixture.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/SirenLightBar.h"
#include "packages/vehicle/VehicleController.h"

namespace bl::test {
namespace {

// One straight street of 400 m along z, 12 m wide: the right-hand lane going north is x = 3.
std::shared_ptr<const RoadMap> straightStreet() {
    return std::make_shared<const RoadMap>(
        std::vector<RoadMap::Road>{{{0, 0, -200}, {0, 0, 200}, 6}});
}

// Two streets crossing at the origin, each 300 m long.
std::shared_ptr<const RoadMap> crossing() {
    return std::make_shared<const RoadMap>(
        std::vector<RoadMap::Road>{{{0, 0, -150}, {0, 0, 150}, 6}, {{-150, 0, 0}, {150, 0, 0}, 6}});
}

TrafficDriver& civilian(World& world, std::shared_ptr<const RoadMap> roads, Vec3 at, float yaw,
                        int32_t seed = 1) {
    SceneObject& o = world.createObject("Civilian");
    o.setPosition(at);
    o.setEulerAngles({0, yaw, 0});
    auto* b = o.addComponent<RigidBody>();
    b->mass = 1200;
    o.addComponent<Collider>()->size = {1.9f, 1.5f, 4.5f};
    auto* driver = o.addComponent<TrafficDriver>();
    driver->seed = seed;
    driver->setRoads(std::move(roads));
    world.activate(o);
    return *driver;
}

class TrafficDriverTest : public PhysicsFixture {};

struct LaneCase {
    const char* name;
    Vec3 start;
    float yaw;
    float laneX;    // where its lane is
    float towards;  // +1 north, -1 south
};

TEST_F(TrafficDriverTest, KeepsToTheRightHandLaneOnAStraightStreet) {
    const LaneCase cases[] = {
        {"north in its lane", {3, 0, -150}, 0, 3, 1},
        {"south in its lane", {-3, 0, 150}, 180, -3, -1},
        {"north from the centre line", {0, 0, -150}, 0, 3, 1},
    };
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrafficDriver& d = civilian(world, straightStreet(), c.start, c.yaw);
        seconds(4);  // settled into its lane
        float worst = 0;
        for (int i = 0; i < 60 * 8; ++i) {
            world.step(kFrame);
            worst = std::max(worst, std::fabs(d.object().position().x - c.laneX));
        }
        EXPECT_LT(worst, 0.4f);
        const Vec3 v = d.object().getComponent<RigidBody>()->velocity;
        EXPECT_NEAR(v.z * c.towards, d.speed, 1.0f);
        world.destroy(d.object());
        world.step(kFrame);
    }
}

struct DeadEndCase {
    const char* name;
    bool parkedAtTheEnd;  // a car left in its lane near the road's end
    float limit;          // how far north it may get
};

TEST_F(TrafficDriverTest, TurnsRoundAtADeadEndIntoTheOtherLane) {
    for (const DeadEndCase& c : {DeadEndCase{"an open end", false, 200},
                                 DeadEndCase{"a parked car at the end", true, 190}}) {
        SCOPED_TRACE(c.name);
        SceneObject* parked = nullptr;
        if (c.parkedAtTheEnd) {
            parked = &make("Parked", {3, 0, 192}, true);
            body(*parked, 1400).drag = 30;
            box(*parked, {2, 1.5f, 4.6f});
            world.activate(*parked);
        }
        TrafficDriver& d = civilian(world, straightStreet(), {3, 0, 120}, 0);
        double back = -1;
        float widest = 0, furthest = 0;
        for (int i = 0; i < 60 * 30 && back < 0; ++i) {
            world.step(kFrame);
            const Vec3 p = d.object().position();
            widest = std::max(widest, std::fabs(p.x));
            furthest = std::max(furthest, p.z);
            if (std::fabs(p.x + 3) < 0.4f && d.object().getComponent<RigidBody>()->velocity.z < -5)
                back = i * kFrame;
        }
        // To the end (or the hold-up), the turn, and away south in the other lane; on the road
        // throughout and clear of the parked car.
        EXPECT_GT(back, 0);
        EXPECT_LT(back, 25.0);
        EXPECT_LT(widest, 6.0f);
        EXPECT_LT(furthest, c.limit);
        for (const std::string& line : journal())
            EXPECT_EQ(line.find("collision"), std::string::npos);
        world.destroy(d.object());
        if (parked) world.destroy(*parked);
        world.step(kFrame);
        journal().clear();
    }
}

struct StopCase {
    const char* name;
    bool player;  // the player's own vehicle, or a parked car
};

TEST_F(TrafficDriverTest, StopsBehindACarStandingInItsLane) {
    for (const StopCase& c : {StopCase{"a parked car", false}, StopCase{"the player", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& standing = make("Standing", {3, 0, -80}, true);
        body(standing, 1400).drag = 30;
        box(standing, {2, 1.5f, 4.6f});
        if (c.player) standing.addComponent<VehicleController>();
        world.activate(standing);
        TrafficDriver& d = civilian(world, straightStreet(), {3, 0, -150}, 0);
        seconds(20);
        const float gap = standing.position().z - d.object().position().z;
        EXPECT_GT(gap, 5.0f);
        EXPECT_LT(gap, 10.0f);
        EXPECT_LT(glm::length(d.object().getComponent<RigidBody>()->velocity), 0.3f);
        EXPECT_TRUE(d.following);
        for (const std::string& line : journal())
            EXPECT_EQ(line.find("collision"), std::string::npos);
        // Once it is out of the way, the civilian drives on.
        world.destroy(standing);
        seconds(4);
        EXPECT_GT(d.object().getComponent<RigidBody>()->velocity.z, 5.0f);
        world.destroy(d.object());
        world.step(kFrame);
        journal().clear();
    }
}

TEST_F(TrafficDriverTest, PullsOverAndCrawlsWhileASirenIsNearThenCarriesOn) {
    TrafficDriver& d = civilian(world, straightStreet(), {3, 0, -150}, 0);
    seconds(4);
    // A patrol car's light bar, switched on, a little way behind.
    SceneObject& lights = make("LightBar", d.object().position() + Vec3(0, 0, -20));
    lights.addComponent<SirenLightBar>();
    world.activate(lights);
    seconds(6);
    EXPECT_TRUE(d.pullingOver);
    EXPECT_GT(d.object().position().x, 4.2f);  // at the kerb: the road's edge is at x = 6
    EXPECT_LT(glm::length(d.object().getComponent<RigidBody>()->velocity), 3.3f);
    // The siren goes off: back into the lane and up to speed.
    lights.setActive(false);
    seconds(6);
    EXPECT_FALSE(d.pullingOver);
    EXPECT_NEAR(d.object().position().x, 3.0f, 0.4f);
    EXPECT_GT(d.object().getComponent<RigidBody>()->velocity.z, d.speed - 1.0f);
}

TEST_F(TrafficDriverTest, WaitsAtAJunctionWhileAnotherCarCrossesIt) {
    // One civilian heads east through the crossing; another, from the south, comes to it a
    // little later and must let it by.
    TrafficDriver& east = civilian(world, crossing(), {-45, 0, -3}, 90, 1);
    TrafficDriver& north = civilian(world, crossing(), {3, 0, -60}, 0, 2);
    bool waited = false;
    for (int i = 0; i < 60 * 20; ++i) {
        world.step(kFrame);
        waited = waited || north.waiting;
    }
    EXPECT_TRUE(waited);
    for (const std::string& line : journal()) EXPECT_EQ(line.find("collision"), std::string::npos);
    // Both went on through: neither is still short of the crossing.
    EXPECT_GT(glm::length(east.object().position()), 40.0f);
    EXPECT_GT(glm::length(north.object().position()), 40.0f);
}

// Three civilians round a crossing for 40 s: every position, bit for bit.
std::vector<float> track(int32_t seed) {
    World w;
    PhysicsWorld p{w};
    std::vector<TrafficDriver*> cars = {&civilian(w, crossing(), {-60, 0, -3}, 90, seed),
                                        &civilian(w, crossing(), {3, 0, -55}, 0, seed + 1),
                                        &civilian(w, crossing(), {-3, 0, 70}, 180, seed + 2)};
    std::vector<float> out;
    for (int i = 0; i < 60 * 40; ++i) {
        w.step(1.0 / 60.0);
        if (i % 30 == 0)
            for (TrafficDriver* c : cars) {
                out.push_back(c->object().position().x);
                out.push_back(c->object().position().z);
            }
    }
    return out;
}

TEST_F(TrafficDriverTest, TheSameStartDrivesTheSameWayBitForBit) {
    const std::vector<float> first = track(5);
    const std::vector<float> second = track(5);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Another seed takes other ways at the crossing.
    EXPECT_NE(track(6), first);
}

TEST_F(TrafficDriverTest, AKnockStopsItForAMomentAndAHardHitForGoodWithItsHazardLights) {
    struct Case {
        const char* name;
        float hit;  // m/s of the hit from behind
        bool wrecked;
    };
    for (const Case& c : {Case{"a knock", 5, false}, Case{"a hard hit", 24, true}}) {
        SCOPED_TRACE(c.name);
        World w;
        PhysicsWorld p(w);
        TrafficDriver& driver = civilian(w, straightStreet(), {3, 0, -150}, 0);
        auto* damage = driver.object().addComponent<CarDamage>();
        for (int i = 0; i < 300; ++i) w.step(kFrame);  // up to its cruise
        auto& body = *driver.object().getComponent<RigidBody>();
        // Struck from behind by a car coming `hit` m/s faster.
        SceneObject& other = w.createObject("Other");
        other.setPosition(driver.object().position() - Vec3(0, 0, 5.5f));
        auto* ob = other.addComponent<RigidBody>();
        ob->mass = 1400;
        other.addComponent<Collider>()->size = {2, 1.5f, 4.6f};
        w.activate(other);
        ob->velocity = body.velocity + Vec3(0, 0, c.hit);
        for (int i = 0; i < 30 && !driver.wrecked && !driver.shaken; ++i) w.step(kFrame);
        ob->velocity = Vec3(0);
        ob->drag = 30;  // it brakes and stays behind
        EXPECT_EQ(driver.wrecked, c.wrecked);
        EXPECT_EQ(driver.shaken, !c.wrecked);
        EXPECT_EQ(driver.honks, c.wrecked ? 0 : 1);
        EXPECT_EQ(damage->hazardLights, c.wrecked);
        float slowest = 1e9f;  // it comes to a stop
        for (int i = 0; i < 150; ++i) {
            w.step(kFrame);
            slowest = std::min(slowest, glm::length(body.velocity));
        }
        EXPECT_LT(slowest, 0.5f);
        for (int i = 0; i < 300; ++i) w.step(kFrame);
        // A knock: it pulls away again. A wreck stays put.
        if (c.wrecked)
            EXPECT_EQ(body.velocity, Vec3(0));
        else
            EXPECT_GT(body.velocity.z, 5.0f);
    }
}

TEST_F(TrafficDriverTest, ACarBearingDownOnItMakesItHonkAndSwerve) {
    TrafficDriver& driver = civilian(world, straightStreet(), {3, 0, -100}, 0);
    seconds(3);
    // The player's car, head on in its lane, coming fast.
    VehicleController& police = car("Police", driver.object().position() + Vec3(-1, 0, 30), {});
    police.object().setEulerAngles({0, 180, 0});
    police.object().getComponent<RigidBody>()->velocity = Vec3(0, 0, -25);
    bool swerved = false;
    for (int i = 0; i < 40 && !swerved; ++i) {
        world.step(kFrame);
        swerved = driver.swerving;
    }
    EXPECT_TRUE(swerved);
    EXPECT_EQ(driver.honks, 1);
}

}  // namespace
}  // namespace bl::test
