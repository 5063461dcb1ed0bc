/*
 * Places traffic on a small T-shaped district and checks where the cars end up. The District
 * fixture builds the streets, a trigger and a start point, sets up CityTraffic and activates the
 * root last, so the cars stand ready once it is constructed. The tests find them by their
 * TrafficDriver and check lane, heading, spacing, distance from the places to avoid, and that a
 * seed repeats its result.
 */
#include "vehicle/CityTraffic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/World.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "vehicle/TrafficDriver.h"

namespace bl {
namespace {

// A district: two streets in a T under one root, a trigger on the first, a start point on the
// second, and the traffic of `count` cars.
struct District {
    World world;
    SceneObject* root = nullptr;
    SceneObject* start = nullptr;
    CityTraffic* traffic = nullptr;

    District(int32_t seed, int32_t count) {
        root = &world.createObject("Level");
        // The first street runs along x = 0 from z = 0 to 300. The second, turned by 90 degrees,
        // runs along z = 300 from x = 0 to 200, so they meet at (0, 300).
        road({0, 0, 150}, 0, 300);
        road({100, 0, 300}, 90, 200);
        SceneObject& trigger = world.createObject("Trigger", root);
        trigger.setPosition({0, 0, 60});
        auto* c = trigger.addComponent<Collider>();
        c->isTrigger = true;
        c->size = {8, 2, 8};
        start = &world.createObject("StartPoint", root);
        start->setPosition({120, 0, 300});
        SceneObject& o = world.createObject("Traffic", root);
        traffic = o.addComponent<CityTraffic>();
        traffic->count = count;
        traffic->seed = seed;
        // The start point has no Collider to mark it, so it is named explicitly; the trigger is
        // not listed and must be noticed by itself.
        traffic->avoid.emplace_back(start);
        // Activation comes last because the traffic needs the roads, its settings and the places
        // to avoid when it puts its cars down.
        world.activate(*root);
    }
    void road(Vec3 at, float yaw, float length) {
        SceneObject& o = world.createObject("Road", root);
        o.setPosition(at);
        o.setEulerAngles({0, yaw, 0});
        auto* mesh = o.addComponent<MeshRenderer>();
        mesh->shape = MeshShape::Plane;
        mesh->surface = Surface::Road;
        mesh->size = {12, 0, length};
    }
    std::vector<SceneObject*> cars() const {
        std::vector<SceneObject*> out;
        // Searching the whole world finds the cars wherever they were attached.
        for (Component* c : world.findAll(typeid(TrafficDriver))) out.push_back(&c->object());
        return out;
    }
};

TEST(CityTraffic, PutsItsCarsInTheRightHandLanesFacingTheWayTheyGo) {
    District d(3, 6);
    ASSERT_EQ(d.traffic->placed(), 6);
    for (SceneObject* car : d.cars()) {
        EXPECT_TRUE(car->tag().empty());  // no game hook takes a civilian for a suspect
        ASSERT_NE(car->getComponent<RigidBody>(), nullptr);
        ASSERT_NE(car->getComponent<Collider>(), nullptr);
        const std::string& model = car->getComponent<MeshRenderer>()->model;
        EXPECT_TRUE(
            std::filesystem::exists(std::string(BL_DATA_DIR) + "/models/" + model + ".json"))
            << model;
        const Vec3 p = car->position();
        const Vec3 forward = car->rotation() * Vec3(0, 0, 1);
        // Cars on this street sit at z = 297 or 303, inside the band of 4; a car outside it is
        // taken to be on the other street.
        if (std::fabs(p.z - 300) < 4) {  // on the east-west street
            EXPECT_NEAR(std::fabs(p.z - 300), 3.0f, 1e-3);
            // A lane's middle is a quarter of the 12 wide road from the centre line, so 3. Right
            // of +z is +x, and right of +x is -z, which gives the signs here and below.
            EXPECT_NEAR(p.z - 300, forward.x > 0 ? -3.0f : 3.0f, 1e-3);
        } else {
            EXPECT_NEAR(p.x, forward.z > 0 ? 3.0f : -3.0f, 1e-3);
        }
    }
}

TEST(CityTraffic, KeepsClearOfTriggersAndTheStartPointAndLeavesRoomBetweenCars) {
    // Several seeds are tried because one layout could meet the distances by luck.
    for (int32_t seed = 1; seed <= 8; ++seed) {
        District d(seed, 8);
        const std::vector<SceneObject*> cars = d.cars();
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Vec3 p = cars[i]->position();
            EXPECT_GT(std::hypot(p.x - 0, p.z - 60), 20.0f) << "seed " << seed;
            EXPECT_GT(std::hypot(p.x - 120, p.z - 300), 20.0f) << "seed " << seed;
            const Vec3 forward = cars[i]->rotation() * Vec3(0, 0, 1);
            // Starting below i visits each pair once and never compares a car with itself.
            for (std::size_t j = 0; j < i; ++j) {
                // Side by side in the two lanes at the most; never nose to tail in one.
                const Vec3 gap = cars[j]->position() - p;
                // Opposite lanes are 6 apart, so two cars exactly side by side still pass.
                EXPECT_GT(glm::length(gap), 5.5f) << "seed " << seed;
                // The first term is the gap measured across the car's heading: for forward (0, 0,
                // 1) and gap (6, 0, 0) it is 6, the other lane. The dot product then requires both
                // to face the same way.
                const bool sameLane = std::fabs(gap.x * forward.z - gap.z * forward.x) < 1.0f &&
                                      glm::dot(cars[j]->rotation() * Vec3(0, 0, 1), forward) > 0.9f;
                if (sameLane) {
                    EXPECT_GT(glm::length(gap), 12.0f) << "seed " << seed;
                }
            }
        }
    }
}

TEST(CityTraffic, TheSameSeedMakesTheSameCars) {
    District a(4, 5), b(4, 5), c(5, 5);
    // Cars are paired by index, so the comparison also relies on both worlds listing them in the
    // same order.
    const auto ca = a.cars(), cb = b.cars(), cc = c.cars();
    ASSERT_EQ(ca.size(), cb.size());
    // Either another number of cars or one differing position counts as a different layout.
    bool differs = ca.size() != cc.size();
    for (std::size_t i = 0; i < ca.size(); ++i) {
        EXPECT_EQ(ca[i]->position(), cb[i]->position());
        EXPECT_EQ(ca[i]->rotation(), cb[i]->rotation());
        EXPECT_EQ(ca[i]->getComponent<MeshRenderer>()->model,
                  cb[i]->getComponent<MeshRenderer>()->model);
        if (i < cc.size()) differs = differs || ca[i]->position() != cc[i]->position();
    }
    EXPECT_TRUE(differs);
}

TEST(CityTraffic, ADistrictWithoutRoadsHasNoTraffic) {
    World world;
    SceneObject& o = world.createObject("Traffic");
    auto* traffic = o.addComponent<CityTraffic>();
    // The count is left at its default, so the zero comes from the lack of roads.
    world.activate(o);
    EXPECT_EQ(traffic->placed(), 0);
}

}  // namespace
}  // namespace bl
