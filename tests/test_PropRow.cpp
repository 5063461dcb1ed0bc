#include "generators/PropRow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "generators/KnockableProp.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"

namespace bl {
namespace {

// A row of 100 m with a prop every 20 m (z = -50, -30, ... 50) on both sides, 9 m off its centre
// line: 12 spots.
PropRow& row(World& world, int32_t seed, Vec3 at = Vec3(0), float yaw = 0) {
    SceneObject& o = world.createObject("Row");
    o.setPosition(at);
    o.setEulerAngles(Vec3(0, yaw, 0));
    auto* r = o.addComponent<PropRow>();
    r->models = {"lamp_post", "tree"};
    r->length = 100;
    r->spacing = 20;
    r->across = 9;
    r->seed = seed;
    return *r;
}

void road(World& world, Vec3 at, float yaw, Vec3 size) {
    SceneObject& o = world.createObject("Road");
    o.setPosition(at);
    o.setEulerAngles(Vec3(0, yaw, 0));
    auto* mesh = o.addComponent<MeshRenderer>();
    mesh->shape = MeshShape::Plane;
    mesh->surface = Surface::Road;
    mesh->size = size;
    world.activate(o);
}

TEST(PropRow, LinesBothSidesWithModelsFacingTheRoadAndTheirKindsColliders) {
    World world;
    PropRow& r = row(world, 3, Vec3(300, 0, 50), 90);  // along x
    EXPECT_EQ(r.placed(), 0);
    world.activate(r.object());
    ASSERT_EQ(r.placed(), 12);
    for (const SceneObject* prop : r.object().children()) {
        auto* mesh = prop->getComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->model == "lamp_post" || mesh->model == "tree") << mesh->model;
        // A lamp post is knocked over (a trigger that feels the car), a tree's trunk is solid.
        const auto* collider = prop->getComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->isTrigger, mesh->model == "lamp_post");
        EXPECT_EQ(prop->getComponent<KnockableProp>() != nullptr, mesh->model == "lamp_post");
        // Beside the row, not on it: 9 m to the north or south of its line along x.
        EXPECT_NEAR(std::fabs(prop->position().z - 50), 9.0f, 1e-3f);
        EXPECT_LE(std::fabs(prop->position().x - 300), 50.0f + 1e-3f);
        // Its +x turned towards the row's line.
        Vec3 facing = prop->rotation() * Vec3(1, 0, 0);
        EXPECT_GT(facing.z * (50 - prop->position().z), 8.0f);
    }
}

TEST(PropRow, TheSameSeedPlacesTheSameRow) {
    World one, two;
    PropRow& a = row(one, 7);
    PropRow& b = row(two, 7);
    a.jitter = b.jitter = 4;
    one.activate(a.object());
    two.activate(b.object());
    ASSERT_EQ(a.placed(), b.placed());
    const auto& pa = a.object().children();
    const auto& pb = b.object().children();
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i]->position(), pb[i]->position());
        EXPECT_EQ(pa[i]->getComponent<MeshRenderer>()->model,
                  pb[i]->getComponent<MeshRenderer>()->model);
    }
}

TEST(PropRow, LeavesCrossingRoadsOpen) {
    World world;
    // A street across the row, 12 m wide: the two spots at z = 10 stand on it.
    road(world, Vec3(0, 0, 10), 90, Vec3(12, 0, 60));
    PropRow& r = row(world, 1);
    world.activate(r.object());
    EXPECT_EQ(r.placed(), 10);
    for (const SceneObject* prop : r.object().children())
        EXPECT_GT(std::fabs(prop->position().z - 10), 6.0f + r.clearance);
}

TEST(PropRow, OneSideAndAnEmptyListAreHonoured) {
    World world;
    PropRow& left = row(world, 1);
    left.oneSide = true;
    world.activate(left.object());
    EXPECT_EQ(left.placed(), 6);
    for (const SceneObject* prop : left.object().children()) EXPECT_LT(prop->position().x, 0.0f);

    PropRow& none = row(world, 1, Vec3(500, 0, 0));
    none.models.clear();
    world.activate(none.object());
    EXPECT_EQ(none.placed(), 0);
}

TEST(PropRow, FieldsSetPastTheirRangesMakeNoMoreThanTheLongestRow) {
    // The loader refuses such data; a script's set reaches the fields without it.
    struct Case {
        float length, spacing;
        int32_t most;
    };
    const Case cases[] = {
        {1e8f, 1.0f, 2 * (5000 + 1)},
        {3e38f, 20.0f, 2 * (250 + 1)},
        {100.0f, 1e-30f, 0},
        {100.0f, -5.0f, 0},
    };
    for (const Case& c : cases) {
        World world;
        PropRow& r = row(world, 1);
        r.length = c.length;
        r.spacing = c.spacing;
        world.activate(r.object());
        EXPECT_EQ(r.placed(), c.most) << c.length << " / " << c.spacing;
    }
}

}  // namespace
}  // namespace bl
