// The world hash tells two worlds apart by any part of their state it covers, and only by that.
#include <gtest/gtest.h>

#include <functional>

#include "DriverProbe.h"
#include "driver/WorldHash.h"
#include "engine/World.h"

namespace bl {
namespace {

using test::DriverProbe;

// Two probes, one a child of the other, with a record array and a reference between them.
struct Scene {
    World world;
    // These three point into world, which has to live as long as they are used; the scene does not
    // free them.
    SceneObject* root;
    SceneObject* child;
    DriverProbe* probe;
    Scene() {
        DriverProbe::registerOnce();
        root = &world.createObject("Root");
        child = &world.createObject("Child", root);
        probe = root->addComponent<DriverProbe>();
        // One record with two levels and one with none, so the cases below can change a nested
        // value and a nested length.
        probe->stats = {{1.5f, {1, 2}}, {2.5f, {}}};
        probe->partner = Ref<SceneObject>(child);
        child->addComponent<DriverProbe>();
        // Comes last, so that activation finds both objects with their components and fields in
        // place.
        world.activate(*root);
    }
};

TEST(WorldHash, TheSameStateHashesTheSame) {
    // Two separate worlds hold their objects at different addresses, so equal hashes show that no
    // address, not even that of partner, goes into the hash.
    Scene a, b;
    EXPECT_EQ(hashWorld(a.world), hashWorld(b.world));
    EXPECT_EQ(worldHashText(hashWorld(a.world)).size(), 16u);
    // Always 16 hexadecimal digits: the leading zero is kept.
    EXPECT_EQ(worldHashText(0x0123456789abcdefull), "0123456789abcdef");
}

TEST(WorldHash, AnyChangeOfStateChangesIt) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    // 1e-45f rounds to the smallest float above zero, whose pattern differs from zero's in one
    // bit. -0.0f compares equal to 0.0f, so only hashing the bits tells them apart.
    const Case cases[] = {
        {"a name", [](Scene& s) { s.child->setName("Other"); }},
        {"an active flag", [](Scene& s) { s.child->setActive(false); }},
        {"a position by one bit", [](Scene& s) { s.child->setLocalPosition(Vec3(0, 0, 1e-45f)); }},
        {"a rotation", [](Scene& s) { s.root->setLocalEulerAngles(Vec3(0, 90, 0)); }},
        {"an enabled flag", [](Scene& s) { s.probe->setEnabled(false); }},
        {"an int field", [](Scene& s) { s.probe->count = 1; }},
        {"a float field's sign of zero", [](Scene& s) { s.probe->ratio = -0.0f; }},
        {"a text field", [](Scene& s) { s.probe->label = "x"; }},
        {"an enum field", [](Scene& s) { s.probe->mode = test::ProbeMode::Fast; }},
        {"a record in an array", [](Scene& s) { s.probe->stats[1].speed = 3; }},
        {"an array's length", [](Scene& s) { s.probe->stats[0].levels.push_back(3); }},
        {"what a reference names", [](Scene& s) { s.probe->partner = Ref<SceneObject>(s.root); }},
        {"a static field", [](Scene&) { DriverProbe::shared += 1; }},
    };
    for (const Case& c : cases) {
        Scene scene;
        const uint64_t before = hashWorld(scene.world);
        c.change(scene);
        EXPECT_NE(before, hashWorld(scene.world)) << c.what;
        // A static field is not part of the scene, so a new Scene would not undo the last case's
        // change.
        DriverProbe::shared = 0;
    }
}

}  // namespace
}  // namespace bl
