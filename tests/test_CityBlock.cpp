/*
 * Builds city blocks in small worlds and inspects the buildings that appear as children of the
 * block. A helper prepares a block without activating it, so each test can first add roads,
 * colliders or a style; activation is what fills the lots. The tests then read position,
 * MeshRenderer and Collider from each child to check that buildings are solid where drawn, repeat
 * for a seed, follow the style's weights and keep off roads.
 */
#include "generators/CityBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/World.h"
#include "generators/BuildingKind.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"

namespace bl {
namespace {

// A block of 100 x 100 with lots of 20: at most 25 buildings.
CityBlock& block(World& world, int32_t seed, Vec3 at = Vec3(0)) {
    // The block is left inactive, so a caller can still change it or add obstacles before it
    // builds. Five lots of 20 fit along each side of 100, which gives the 25.
    SceneObject& o = world.createObject("Block");
    o.setPosition(at);
    auto* b = o.addComponent<CityBlock>();
    b->size = Vec3(100, 0, 100);
    b->lot = 20;
    b->seed = seed;
    return *b;
}

std::vector<const SceneObject*> buildings(const CityBlock& b) {
    // Copied into a vector so that tests can index the buildings by their order under the block.
    std::vector<const SceneObject*> out(b.object().children().begin(), b.object().children().end());
    return out;
}

TEST(CityBlock, FillsItsLotsWithSolidBuildingsWhenFirstActive) {
    World world;
    // Placed away from the origin, so a building laid out without regard to the block's own
    // position would fail the distance checks below.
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
        // With no style set, a building has from 2 to 8 storeys; the small tolerance absorbs float
        // rounding in the product.
        EXPECT_GE(mesh->size.y, 2 * b.storeyHeight - 1e-4f);
        EXPECT_LE(mesh->size.y, 8 * b.storeyHeight + 1e-4f);
        // Its base on the ground, inside its block.
        EXPECT_FLOAT_EQ(mesh->offset.y, mesh->size.y / 2);
        EXPECT_LE(std::abs(house->position().x - 500), 50.0f);
        EXPECT_LE(std::abs(house->position().z - 200), 50.0f);
    }
}

TEST(CityBlock, TheSameSeedBuildsTheSameBlock) {
    // The two equal blocks get a world each, so neither can stand in the other's way. The third
    // shares a world with the second and is therefore moved 1000 along x, well outside its area.
    World one, two;
    CityBlock& a = block(one, 7);
    CityBlock& b = block(two, 7);
    CityBlock& c = block(two, 8, Vec3(1000, 0, 0));
    one.activate(a.object());
    two.activate(b.object());
    two.activate(c.object());
    // Fatal on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(a.built(), b.built());
    bool allSame = true;
    for (std::size_t i = 0; i < buildings(a).size(); ++i) {
        EXPECT_EQ(buildings(a)[i]->position(), buildings(b)[i]->position());
        EXPECT_EQ(buildings(a)[i]->getComponent<MeshRenderer>()->size,
                  buildings(b)[i]->getComponent<MeshRenderer>()->size);
        // Only sizes are compared with the third block, since its positions differ by the 1000
        // offset anyway. A single differing size is enough to clear the flag.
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
    // The plane covers x from -6 to 6, and its length of 200 runs past both ends of the 100 deep
    // block. It has no Collider, so the block has to notice it by its surface.
    asphalt->size = Vec3(12, 0, 200);
    SceneObject& car = world.createObject("Car");
    // The corner lot spans 30 to 50 on both axes, so 40 is its middle.
    car.setPosition(Vec3(40, 0, 40));
    car.addComponent<Collider>()->size = Vec3(2, 1.5f, 4.6f);
    CityBlock& b = block(world, 5);
    world.activate(b.object());
    // Some lots must be lost to the obstacles, but not the whole block.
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
        // Footprints overlap only if they do so on both axes at once; 1 and 2.3 are half the car's
        // width and length.
        EXPECT_FALSE(overCar) << house->name();
    }
}

// A style of one kind of building in a world, for blocks to name.
BuildingKind& styleOf(World& world, BuildingForm form, const std::string& name = "Style") {
    // The style object is never activated itself. A block refers to it through its style reference
    // and takes the BuildingKind components found on it.
    SceneObject& style = world.createObject(name);
    auto* kind = style.addComponent<BuildingKind>();
    kind->form = form;
    kind->minStoreys = 1;
    kind->maxStoreys = 4;
    kind->chimneys = 2;
    kind->garden = 3;
    return *kind;
}

// Every part of a building stands on its walls' footprint (a roof's eaves at most a little
// past them, and above a car), and its Collider is that footprint, as high as the highest
// part: no visible wall without a collider, no collider without something to see.
TEST(CityBlock, AStylesBuildingsAreSolidWhereTheyAreDrawnAndNowhereElse) {
    const BuildingForm forms[] = {BuildingForm::Block, BuildingForm::Tower, BuildingForm::House,
                                  BuildingForm::Shed,  BuildingForm::Hall,  BuildingForm::Rock};
    for (BuildingForm form : forms) {
        // A new world for each form keeps the previous form's buildings from blocking the lots.
        World world;
        BuildingKind& kind = styleOf(world, form);
        CityBlock& b = block(world, 4);
        // The style must be set before activation, which is when the buildings are made.
        b.style = Ref<SceneObject>(&kind.object());
        world.activate(b.object());
        ASSERT_EQ(b.built(), 25) << static_cast<int>(form);
        for (const SceneObject* building : buildings(b)) {
            const auto* collider = building->getComponent<Collider>();
            ASSERT_TRUE(collider);
            EXPECT_FALSE(collider->isTrigger);
            EXPECT_TRUE(collider->fixedInPlace);
            EXPECT_TRUE(building->children().empty());
            // The renderer returned here stands for the walls, and every other part is measured
            // against its footprint.
            const auto* walls = building->getComponent<MeshRenderer>();
            EXPECT_TRUE(isBuildingSurface(walls->surface));
            EXPECT_FLOAT_EQ(collider->size.x, walls->size.x);
            EXPECT_FLOAT_EQ(collider->size.z, walls->size.z);
            float top = 0;
            int parts = 0;
            for (const auto& c : building->components()) {
                // The building keeps its parts as several renderers on one object, beside its
                // Collider, so the cast picks out the visible ones.
                const auto* mesh = dynamic_cast<const MeshRenderer*>(c.get());
                if (!mesh) continue;
                ++parts;
                top = std::max(top, mesh->offset.y + mesh->size.y / 2);
                const bool flat = mesh->shape == MeshShape::Plane;            // a lawn, a path
                const bool high = mesh->offset.y - mesh->size.y / 2 >= 2.0f;  // eaves
                // Flat parts and eaves may reach 3.5 past the walls, enough for the garden of 3
                // set in styleOf. With walls 10 wide, a lawn may extend 8.5 from the middle, but a
                // solid part near the ground only 5.001.
                const float past = flat || high ? 3.5f : 1e-3f;
                EXPECT_LE(std::abs(mesh->offset.x) + mesh->size.x / 2, walls->size.x / 2 + past)
                    << building->name() << " part " << parts;
                EXPECT_LE(std::abs(mesh->offset.z) + mesh->size.z / 2, walls->size.z / 2 + past)
                    << building->name() << " part " << parts;
                EXPECT_GE(mesh->offset.y - mesh->size.y / 2, -1e-3f) << "nothing underground";
            }
            // A Block may consist of walls alone; the other forms need at least one further part.
            EXPECT_GT(parts, form == BuildingForm::Block ? 0 : 1) << "a roof, a crown, a slope";
            EXPECT_FLOAT_EQ(collider->size.y, top) << building->name();
        }
    }
}

TEST(CityBlock, AStylesKindsArePickedByTheirWeights) {
    World world;
    BuildingKind& houses = styleOf(world, BuildingForm::House);
    houses.weight = 3;
    // A second kind on the same object makes the style a mixture. Its weight stays at the default,
    // and the ratio checked below takes that to be a third of the houses' weight.
    auto* halls = houses.object().addComponent<BuildingKind>();
    halls->form = BuildingForm::Hall;
    CityBlock& b = block(world, 9);
    // Twenty lots along each side give 400 buildings, enough for the shares to settle near 300 and
    // 100.
    b.size = Vec3(400, 0, 400);
    b.style = Ref<SceneObject>(&houses.object());
    world.activate(b.object());
    int roofs = 0, walls = 0;
    for (const SceneObject* building : buildings(b)) {
        const Surface s = building->getComponent<MeshRenderer>()->surface;
        roofs += s == Surface::House;
        walls += s == Surface::Hall;
    }
    // The sum also proves that no lot stayed empty and no other surface was used.
    EXPECT_EQ(roofs + walls, 400);
    // Together the two bounds accept from 267 to 319 houses out of 400.
    EXPECT_GT(roofs, 2 * walls) << "three houses to each hall, give or take";
    EXPECT_LT(roofs, 4 * walls);
}

TEST(CityBlock, AHousesLawnStaysOffTheRoad) {
    World world;
    SceneObject& road = world.createObject("Road");
    auto* asphalt = road.addComponent<MeshRenderer>();
    asphalt->shape = MeshShape::Plane;
    asphalt->surface = Surface::Road;
    asphalt->size = Vec3(12, 0, 200);
    BuildingKind& kind = styleOf(world, BuildingForm::House);
    kind.width = Vec2(0.3f, 0.4f);
    kind.depth = Vec2(0.3f, 0.4f);
    // Twice the garden that styleOf sets, so the lawns reach further towards the road.
    kind.garden = 6;
    CityBlock& b = block(world, 2);
    b.style = Ref<SceneObject>(&kind.object());
    world.activate(b.object());
    int lawns = 0;
    for (const SceneObject* building : buildings(b))
        for (const auto& c : building->components())
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c.get());
                mesh && mesh->shape == MeshShape::Plane && mesh->size.x > 2) {
                // Planes no wider than 2, such as paths, are passed over.
                ++lawns;
                // Turned or not, its reach across x from the building's middle.
                const Vec3 half = building->rotation() * (mesh->size * 0.5f);
                // Rotation can make the half size negative, hence the absolute value. A lawn 10 by
                // 6 given a quarter turn reaches 3 across x instead of 5.
                EXPECT_GE(std::abs(building->position().x) - std::abs(half.x),
                          6 + b.clearance - 1e-3f)
                    << building->name();
            }
    // Without this the test would pass even if no lawn had been found.
    EXPECT_GT(lawns, 5);
}

}  // namespace
}  // namespace bl
