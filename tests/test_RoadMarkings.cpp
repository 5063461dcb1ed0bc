#include "generators/RoadMarkings.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "look/MeshRenderer.h"

namespace bl {
namespace {

struct RoadAt {
    Vec3 centre;
    float yaw;  // degrees: 0 runs north-south, 90 east-west
    float length;
};

// The roads under one object, marked when it is first active.
RoadMarkings& roads(World& world, const std::vector<RoadAt>& list) {
    SceneObject& root = world.createObject("Roads");
    auto* marks = root.addComponent<RoadMarkings>();
    int n = 0;
    for (const RoadAt& r : list) {
        SceneObject& road = world.createObject("Road" + std::to_string(++n), &root);
        road.setPosition(r.centre);
        road.setEulerAngles(Vec3(0, r.yaw, 0));
        auto* mesh = road.addComponent<MeshRenderer>();
        mesh->shape = MeshShape::Plane;
        mesh->surface = Surface::Road;
        mesh->size = Vec3(12, 0, r.length);
        mesh->colour = Vec3(0.2f, 0.21f, 0.22f);
    }
    return *marks;
}

std::vector<const MeshRenderer*> partsOf(const SceneObject& o) {
    std::vector<const MeshRenderer*> out;
    for (const auto& c : o.components())
        if (auto* m = dynamic_cast<const MeshRenderer*>(c.get())) out.push_back(m);
    return out;
}

TEST(RoadMarkings, EveryLongEnoughArmOfAJunctionIsMarkedAndABendIsNot) {
    struct Case {
        const char* name;
        std::vector<RoadAt> roads;
        int arms;
    };
    const Case cases[] = {
        {"a crossroads", {{{0, 0, 0}, 0, 200}, {{0, 0, 0}, 90, 200}}, 4},
        {"a T junction", {{{0, 0, 0}, 0, 200}, {{50, 0, 0}, 90, 100}}, 3},
        {"a bend", {{{0, 0, 50}, 0, 100}, {{50, 0, 100}, 90, 100}}, 0},
        // The side road is too short for a crossing and a stop line before it ends.
        {"a stub", {{{0, 0, 0}, 0, 200}, {{9, 0, 0}, 90, 6}}, 2},
        {"roads apart", {{{0, 0, 0}, 0, 100}, {{100, 0, 0}, 0, 100}}, 0},
    };
    for (const Case& c : cases) {
        World world;
        RoadMarkings& marks = roads(world, c.roads);
        world.activate(marks.object());
        EXPECT_EQ(marks.marked(), c.arms) << c.name;
    }
}

// On the arm leading north out of a crossroads: asphalt over the junction up to where the
// arm is clear of the crossing road, a zebra crossing after it, then a stop line across the
// lane coming south into the junction (traffic keeps right: the west half).
TEST(RoadMarkings, AnArmHasAsphaltOverTheJunctionThenACrossingThenAStopLine) {
    World world;
    RoadMarkings& marks = roads(world, {{{0, 0, 0}, 0, 200}, {{0, 0, 0}, 90, 200}});
    world.activate(marks.object());
    const SceneObject* north = nullptr;
    for (const SceneObject* o : marks.object().children()) {
        if (o->name().rfind("Junction", 0) != 0) continue;
        if ((o->rotation() * Vec3(0, 0, 1)).z > 0.9f) north = o;
    }
    ASSERT_TRUE(north);
    const std::vector<const MeshRenderer*> parts = partsOf(*north);
    ASSERT_EQ(parts.size(), 3u);
    const MeshRenderer& patch = *parts[0];
    const MeshRenderer& zebra = *parts[1];
    const MeshRenderer& stop = *parts[2];
    EXPECT_EQ(patch.surface, Surface::Asphalt);
    EXPECT_EQ(patch.colour, Vec3(0.2f, 0.21f, 0.22f)) << "the road's own asphalt";
    EXPECT_NEAR(patch.size.z, 6.5f, 0.3f) << "the crossing road's half width, and a little";
    EXPECT_FLOAT_EQ(patch.size.x, 12.0f);
    EXPECT_EQ(zebra.surface, Surface::Crossing);
    EXPECT_GT(zebra.offset.z - zebra.size.z / 2, patch.size.z);
    EXPECT_EQ(stop.surface, Surface::Marking);
    EXPECT_GT(stop.offset.z - stop.size.z / 2, zebra.offset.z + zebra.size.z / 2);
    const Vec3 stopAt = north->position() + north->rotation() * stop.offset;
    EXPECT_LT(stopAt.x, 0.0f) << "the lane coming south";
    EXPECT_GT(stopAt.z, 0.0f);
    for (const MeshRenderer* part : parts) {
        EXPECT_EQ(part->shape, MeshShape::Plane);
        EXPECT_GT(part->offset.y, 0.0f) << "above the road";
        EXPECT_LT(part->offset.y, 0.05f);
    }

    // Without crossings: the asphalt and the stop line, just past the junction.
    World plain;
    RoadMarkings& lines = roads(plain, {{{0, 0, 0}, 0, 200}, {{0, 0, 0}, 90, 200}});
    lines.crossings = false;
    plain.activate(lines.object());
    ASSERT_EQ(lines.marked(), 4);
    for (const SceneObject* o : lines.object().children())
        if (o->name().rfind("Junction", 0) == 0) {
            EXPECT_EQ(partsOf(*o).size(), 2u);
        }
}

}  // namespace
}  // namespace bl
