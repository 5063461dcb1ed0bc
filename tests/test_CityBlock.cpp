#include "generators/CityBlock.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"

namespace bl {
namespace {

// A block of 100 x 100 with lots of 20: at most 25 buildings.
CityBlock& block(World& world, int32_t seed, Vec3 at = Vec3(0)) {
    SceneObject& o = world.createObject("Block");
    o.setPosition(at);
    auto* b = o.addComponent<CityBlock>();
    b->size = Vec3(100, 0, 100);
    b->lot = 20;
    b->seed = seed;
    return *b;
}

std::vector<const SceneObject*> buildings(const CityBlock& b) {
    std::vector<const SceneObject*> out(b.object().children().begin(), b.object().children().end());
    return out;
}

TEST(CityBlock, FillsItsLotsWithSolidBuildingsWhenFirstActive) {
    World world;
    CityBlock& b = block(world, 3, Vec3(500, 0, 200));
    EXPECT_EQ(b.built(), 0);
    world.activate(b.object());
    ASSERT_EQ(b.built(), 25);
    for (const SceneObject* house : buildings(b)) {
        auto* mesh = house->getComponent<MeshRenderer>();
        auto* collider = house->getComponent<Collider>();
        ASSERT_TRUE(mesh && collider);
        EXPECT_EQ(mesh->surface, Surface::Building);
        EXPECT_EQ(collider->size, mesh->size);
        EXPECT_FALSE(collider->isTrigger);
        EXPECT_TRUE(collider->fixedInPlace);  // the physics need not watch it move
        EXPECT_GE(mesh->size.y, 2 * b.storeyHeight - 1e-4f);
        EXPECT_LE(mesh->size.y, 8 * b.storeyHeight + 1e-4f);
        // Its base on the ground, inside its block.
        EXPECT_FLOAT_EQ(mesh->offset.y, mesh->size.y / 2);
        EXPECT_LE(std::abs(house->position().x - 500), 50.0f);
        EXPECT_LE(std::abs(house->position().z - 200), 50.0f);
    }
}

TEST(CityBlock, TheSameSeedBuildsTheSameBlock) {
    World one, two;
    CityBlock& a = block(one, 7);
    CityBlock& b = block(two, 7);
    CityBlock& c = block(two, 8, Vec3(1000, 0, 0));
    one.activate(a.object());
    two.activate(b.object());
    two.activate(c.object());
    ASSERT_EQ(a.built(), b.built());
    bool allSame = true;
    for (std::size_t i = 0; i < buildings(a).size(); ++i) {
        EXPECT_EQ(buildings(a)[i]->position(), buildings(b)[i]->position());
        EXPECT_EQ(buildings(a)[i]->getComponent<MeshRenderer>()->size,
                  buildings(b)[i]->getComponent<MeshRenderer>()->size);
        allSame = allSame && buildings(a)[i]->getComponent<MeshRenderer>()->size ==
                                 buildings(c)[i]->getComponent<MeshRenderer>()->size;
    }
    EXPECT_FALSE(allSame) << "another seed builds another block";
}

TEST(CityBlock, LeavesRoadsAndCollidersClear) {
    World world;
    // A road 12 wide down the middle along z, and a car parked in the corner lot.
    SceneObject& road = world.createObject("Road");
    auto* asphalt = road.addComponent<MeshRenderer>();
    asphalt->shape = MeshShape::Plane;
    asphalt->surface = Surface::Road;
    asphalt->size = Vec3(12, 0, 200);
    SceneObject& car = world.createObject("Car");
    car.setPosition(Vec3(40, 0, 40));
    car.addComponent<Collider>()->size = Vec3(2, 1.5f, 4.6f);
    CityBlock& b = block(world, 5);
    world.activate(b.object());
    EXPECT_GT(b.built(), 0);
    EXPECT_LT(b.built(), 25);
    for (const SceneObject* house : buildings(b)) {
        const Vec3 size = house->getComponent<MeshRenderer>()->size;
        const Vec3 at = house->position();
        // Clear of the road and its clearance either side...
        EXPECT_GE(std::abs(at.x) - size.x / 2, 6 + b.clearance - 1e-3f) << house->name();
        // ...and of the car.
        bool overCar =
            std::abs(at.x - 40) < size.x / 2 + 1 && std::abs(at.z - 40) < size.z / 2 + 2.3f;
        EXPECT_FALSE(overCar) << house->name();
    }
}

}  // namespace
}  // namespace bl
