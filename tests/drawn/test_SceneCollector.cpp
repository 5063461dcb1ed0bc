#include "render/SceneCollector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/World.h"
#include "fx/FallenBodies.h"
#include "fx/ParticleField.h"
#include "look/Camera.h"
#include "look/MeshRenderer.h"
#include "look/SceneLook.h"
#include "packages/vehicle/CarDamage.h"

namespace bl {
namespace {

// A world with a camera at the origin looking north (+z), and a models folder of its own.
class SceneCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest runs each test in a process of its own, side by side,
        // and the fixed random seed alone would give them all the same folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("bluelight-collector-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "models");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a library reads it. The cart has one box and two cylinders, which the counts below rely
        // on.
        std::ofstream(dir_ / "models" / "cart.json")
            << R"({"parts": [{"shape": "Box", "size": [2, 1, 3]},
                             {"shape": "Cylinder", "offset": [1, 0, 1]},
                             {"shape": "Cylinder", "offset": [-1, 0, 1]}]})";
        std::ofstream(dir_ / "models" / "broken.json") << "{";
        camera_ = &addCamera("Eye", 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Camera& addCamera(const std::string& name, float depth) {
        SceneObject& o = world.createObject(name);
        auto* c = o.addComponent<Camera>();
        c->depth = depth;
        world.activate(o);
        return *c;
    }
    MeshRenderer& addMesh(const std::string& name, Vec3 at) {
        SceneObject& o = world.createObject(name);
        o.setPosition(at);
        auto* m = o.addComponent<MeshRenderer>();
        world.activate(o);
        return *m;
    }
    void collect(float shadowReach = 0.0f) {
        if (!models)
            models = std::make_unique<ModelLibrary>(
                dir_, [this](const std::string& line) { reports.push_back(line); });
        SceneCollector collector(*models);
        collector.setShadowReach(shadowReach);
        collector.collect(world, 16.0f / 9.0f, list);
    }

    std::filesystem::path dir_;
    World world;
    Camera* camera_ = nullptr;
    DrawList list;
    std::vector<std::string> reports;
    // Declared after reports and so destroyed before it, which keeps the callback's target alive
    // as long as the library.
    std::unique_ptr<ModelLibrary> models;
};

TEST_F(SceneCollectorTest, DrawsWhatTheCameraSeesInOneBatchPerShape) {
    std::vector<MeshRenderer*> ahead;
    for (int i = 0; i < 50; ++i)
        ahead.push_back(&addMesh("Ahead" + std::to_string(i), Vec3(i % 5, 0, 10 + i)));
    addMesh("Behind", Vec3(0, 0, -20));
    addMesh("Far", Vec3(0, 0, camera_->farClip + 50));
    addMesh("Off", Vec3(0, 0, 15)).object().setActive(false);
    collect();
    EXPECT_TRUE(list.hasCamera);
    EXPECT_EQ(list.instanceCount(static_cast<int>(MeshShape::Box)), 50u);
    EXPECT_EQ(list.culled, 2);
    // The sky, the ground and the one batch of boxes.
    EXPECT_EQ(list.drawCalls(), 3);
    // A batch draws once for each surface in it, however its parts are mixed.
    ahead[3]->surface = ahead[30]->surface = Surface::Glass;
    collect();
    EXPECT_EQ(list.drawCalls(), 4);
}

// A tower out of sight to the left of the view throws its shadow into it only while the sun
// shines from the west (its shadow falls east, into the picture) and shadows are drawn; one far
// behind the camera never does.
TEST_F(SceneCollectorTest, PartsBesideTheViewCastShadowsIntoIt) {
    MeshRenderer& tower = addMesh("Tower", Vec3(-60, 0, 20));
    tower.size = Vec3(4, 30, 4);
    tower.offset = Vec3(0, 15, 0);
    MeshRenderer& behind = addMesh("Behind", Vec3(0, 0, -200));
    behind.size = Vec3(4, 30, 4);
    behind.offset = Vec3(0, 15, 0);
    auto* look = world.createObject("Look").addComponent<SceneLook>();
    world.activate(look->object());
    struct Case {
        Vec3 sun;
        float shadowReach;
        std::size_t casters;
    };
    const Case cases[] = {
        {{1, -1, 0}, 70, 1},     // from the west: the shadow falls east, into the view
        {{-1, -1, 0}, 70, 0},    // from the east: away from the view
        {{1, -1, 0}, 0, 0},      // no shadows drawn
        {{0, -1, 0.2f}, 70, 0},  // high noon: a short shadow at the tower's foot
    };
    for (const Case& c : cases) {
        look->sunDirection = c.sun;
        collect(c.shadowReach);
        const int box = static_cast<int>(MeshShape::Box);
        EXPECT_EQ(list.instanceCount(box), 0u) << "neither is in sight";
        EXPECT_EQ(list.casterCount(box), c.casters)
            << "sun " << c.sun.x << ", " << c.sun.y << ", " << c.sun.z;
        EXPECT_EQ(list.culled, 2);
        EXPECT_EQ(list.drawCalls(), 2) << "casters cost no draw of the view";
    }
}

TEST_F(SceneCollectorTest, TheActiveCameraWithTheHighestDepthDraws) {
    Camera& high = addCamera("High", 5);
    high.object().setPosition(Vec3(0, 0, 100));
    // Depths 9 and 8 would both beat 5, but one camera's object is inactive and the other's
    // component is disabled, so neither may be chosen.
    addCamera("Higher but off", 9).object().setActive(false);
    Camera& disabled = addCamera("Higher but disabled", 8);
    disabled.setEnabled(false);
    collect();
    EXPECT_EQ(list.eye, Vec3(0, 0, 100));
    high.object().setActive(false);
    collect();
    // With the depth 5 camera off, the fixture's own camera at the origin takes over.
    EXPECT_EQ(list.eye, Vec3(0, 0, 0));
    camera_->object().setActive(false);
    collect();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_EQ(list.drawCalls(), 1) << "the sky alone";
}

TEST_F(SceneCollectorTest, AModelIsItsPartsAndAMissingOneAMagentaBoxSaidOnce) {
    addMesh("Cart", Vec3(0, 0, 20)).model = "cart";
    addMesh("Ghost", Vec3(0, 0, 30)).model = "ghost";
    addMesh("Ghost2", Vec3(0, 0, 31)).model = "ghost";
    addMesh("Broken", Vec3(0, 0, 32)).model = "broken";
    collect();
    // A second frame must add neither instances nor reports.
    collect();
    EXPECT_EQ(list.instanceCount(static_cast<int>(MeshShape::Cylinder)), 2u);
    // One box from the cart, plus a placeholder for each of Ghost, Ghost2 and Broken.
    EXPECT_EQ(list.instanceCount(static_cast<int>(MeshShape::Box)), 1u + 3u);
    ASSERT_EQ(reports.size(), 2u) << "once per model, however many ask, however many frames";
    // The report names the first object that asked, so Ghost2 doesn't appear.
    EXPECT_NE(reports[0].find("models/ghost.json: cannot be read (asked for by /Ghost)"),
              std::string::npos)
        << reports[0];
    EXPECT_NE(reports[1].find("models/broken.json: not JSON (asked for by /Broken)"),
              std::string::npos)
        << reports[1];
    // The placeholders are magenta and unlit.
    const auto& boxes = list.instances[static_cast<std::size_t>(MeshShape::Box)];
    // Instances lie end to end in one flat array of floats, so the last block is the last box,
    // here a placeholder. Floats 19 to 21 are its red, green and blue, and 22 is its surface.
    const float* last = &boxes[boxes.size() - DrawList::kFloatsPerInstance];
    EXPECT_EQ(last[19], 1.0f);
    EXPECT_EQ(last[20], 0.0f);
    EXPECT_EQ(last[21], 1.0f);
    EXPECT_EQ(last[22], static_cast<float>(Surface::Emissive));
}

TEST_F(SceneCollectorTest, APolishedFloorMirrorsWhatStandsAboveItEvenOutOfView) {
    // The eye 2 m up, looking 20 degrees down: a lamp above the top of the view whose mirror
    // image lies inside it.
    camera_->object().setPosition(Vec3(0, 2, 0));
    camera_->object().setEulerAngles(Vec3(20, 0, 0));
    MeshRenderer& floor = addMesh("Floor", Vec3(0, 0.1f, 0));
    floor.shape = MeshShape::Plane;
    floor.size = Vec3(40, 1, 40);
    floor.surface = Surface::Floor;
    addMesh("Lamp", Vec3(0, 6, 10));
    models = std::make_unique<ModelLibrary>(
        dir_, [this](const std::string& line) { reports.push_back(line); });
    SceneCollector collector(*models);
    const auto boxes = [&] { return list.instanceCount(static_cast<int>(MeshShape::Box)); };
    struct Frame {
        bool floorOn;
        bool mirror;
        std::size_t boxes;
    };
    // The floor is found as the scene is walked, so what only it shows counts from the frame
    // after it is first drawn.
    for (const Frame& f : {Frame{false, false, 0}, Frame{true, true, 0}, Frame{true, true, 1},
                           Frame{false, false, 1}, Frame{false, false, 0}}) {
        floor.object().setActive(f.floorOn);
        collector.collect(world, 16.0f / 9.0f, list);
        EXPECT_EQ(list.mirror, f.mirror);
        EXPECT_EQ(boxes(), f.boxes);
        if (f.mirror) {
            EXPECT_FLOAT_EQ(list.mirrorHeight, 0.1f);
        }
    }
    // An eye below the floor sees no mirror in it.
    floor.object().setActive(true);
    camera_->object().setPosition(Vec3(0, -1, 0));
    collector.collect(world, 16.0f / 9.0f, list);
    EXPECT_FALSE(list.mirror);
}

TEST_F(SceneCollectorTest, AFallenFighterFallsBackAndLiesTillHisBodySinksAway) {
    // A figure of one part at chest height whose fall turns it onto its back in a second.
    std::filesystem::create_directories(dir_ / "figures");
    std::filesystem::create_directories(dir_ / "animations");
    std::ofstream(dir_ / "figures" / "gunman.json") << R"({"joints": [
        {"name": "body", "parts": [{"shape": "Box", "offset": [0, 1.5, 0]}]}]})";
    std::ofstream(dir_ / "animations" / "fall.json")
        << R"({"duration": 1, "loop": false, "tracks": {"body": [[0, 0, 0, 0], [1, -90, 0, 0]]}})";
    SceneObject& gunman = world.createObject("Gunman");
    SceneObject& bystander = world.createObject("Bystander");
    world.activate(gunman);
    world.activate(bystander);
    gunman.setActive(false);  // dead: out of the fight
    bystander.setActive(false);
    FallenBodies& bodies = FallenBodies::of(world);
    FallenBody body;
    body.who = gunman.id();
    body.position = Vec3(0, 0, 10);
    body.model = "gunman";
    bodies.add(body);
    body.who = bystander.id();  // a model with no figure tips over as a whole
    body.position = Vec3(3, 0, 20);
    body.model = "cart";
    bodies.add(body);
    struct Case {
        double at;
        std::size_t boxes;
        Vec3 chest;  // where the figure's one part is, when drawn
    };
    const Case cases[] = {
        {0.0, 2, {0, 1.5f, 10}},  // as he stood
        {1.0, 2, {0, 0, 8.5f}},   // on his back, head away from where he faced
        {60.0, 2, {0, 0, 8.5f}},  // still lying
        {130.0, 0, {0, 0, 0}},    // sunk away
    };
    for (const Case& c : cases) {
        while (world.clock().gameTime < c.at - 1e-9)
            world.step(std::min(c.at - world.clock().gameTime, 5.0));
        collect();
        const auto& boxes = list.instances[static_cast<std::size_t>(MeshShape::Box)];
        ASSERT_EQ(list.instanceCount(static_cast<int>(MeshShape::Box)), c.boxes) << c.at;
        EXPECT_EQ(list.instanceCount(static_cast<int>(MeshShape::Cylinder)), c.boxes) << c.at;
        if (c.boxes == 0) continue;
        const Vec3 chest(boxes[12], boxes[13], boxes[14]);
        EXPECT_NEAR(glm::length(chest - c.chest), 0.0f, 0.05f) << c.at;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(SceneCollectorTest, AnActiveLevelsOwnLookTakesOverFromTheScenes) {
    SceneObject& root = world.createObject("Look");
    root.addComponent<SceneLook>()->exposure = 1.2f;
    world.activate(root);
    SceneObject& level = world.createObject("Level");
    level.setActive(false);
    SceneObject& own = world.createObject("Look", &level);
    auto* dusk = own.addComponent<SceneLook>();
    dusk->exposure = 1.5f;
    dusk->saturation = -3.0f;  // out of range: no negative saturation
    dusk->vignette = 50.0f;
    world.activate(level);
    struct Case {
        bool levelActive;
        float exposure, saturation, vignette;
    };
    for (const Case& c : {Case{false, 1.2f, 1.0f, 0.0f}, Case{true, 1.5f, 0.0f, 2.0f},
                          Case{false, 1.2f, 1.0f, 0.0f}}) {
        level.setActive(c.levelActive);
        collect();
        EXPECT_FLOAT_EQ(list.grade.exposure, c.exposure) << c.levelActive;
        EXPECT_FLOAT_EQ(list.grade.saturation, c.saturation) << c.levelActive;
        EXPECT_FLOAT_EQ(list.grade.vignette, c.vignette) << c.levelActive;
    }
}

TEST_F(SceneCollectorTest, ParticlesInViewAreDrawnByKindAndThoseBehindLeftOut) {
    ParticleField& field = ParticleField::of(world);
    field.emit(ParticleKind::Spark, Vec3(0, 1, 10), Vec3(0), 5, 0.0f);
    field.emit(ParticleKind::Smoke, Vec3(0, 1, 12), Vec3(0), 3, 0.0f);
    field.emit(ParticleKind::Dust, Vec3(0, 1, -30), Vec3(0), 4, 0.0f);  // behind the camera
    collect();
    auto count = [&](ParticleKind kind) {
        return list.particles[static_cast<std::size_t>(kind)].size() / DrawList::kFloatsPerParticle;
    };
    EXPECT_EQ(count(ParticleKind::Spark), 5u);
    EXPECT_EQ(count(ParticleKind::Smoke), 3u);
    EXPECT_EQ(count(ParticleKind::Dust), 0u);
    // The sky, the ground, and one draw for each kind in view.
    EXPECT_EQ(list.drawCalls(), 4);
}

TEST_F(SceneCollectorTest, ACarsDamageDarkensThePaintOnTheSideHitAndCracksTheWindscreen) {
    std::ofstream(dir_ / "models" / "coupe.json")
        << R"({"parts": [{"shape": "Box", "offset": [0, 0.5, 1], "colour": [0.8, 0.8, 0.8], "surface": "Paint"},
                         {"shape": "Box", "offset": [0, 0.5, -1], "colour": [0.8, 0.8, 0.8], "surface": "Paint"},
                         {"shape": "Box", "size": [1, 0.4, 0.05], "offset": [0, 1, 0.8], "surface": "Glass"}]})";
    MeshRenderer& car = addMesh("Car", Vec3(0, 0, 10));
    car.model = "coupe";
    auto* damage = car.object().addComponent<CarDamage>();
    struct Case {
        float front;
        bool cracked;
        bool frontDarker;
        float windscreen;
    };
    const float glass = static_cast<float>(Surface::Glass);
    for (const Case& c : {Case{0.0f, false, false, glass},
                          Case{0.9f, true, true, static_cast<float>(kCrackedGlassSurface)}}) {
        damage->front = c.front;
        damage->windscreenCracked = c.cracked;
        collect();
        const auto& boxes = list.instances[static_cast<std::size_t>(MeshShape::Box)];
        ASSERT_EQ(boxes.size(), 3u * DrawList::kFloatsPerInstance);
        auto red = [&](int i) { return boxes[i * DrawList::kFloatsPerInstance + 19]; };
        auto surface = [&](int i) { return boxes[i * DrawList::kFloatsPerInstance + 22]; };
        EXPECT_EQ(red(0) < red(1), c.frontDarker) << c.front;
        EXPECT_FLOAT_EQ(surface(2), c.windscreen) << c.front;
    }
}

}  // namespace
}  // namespace bl
