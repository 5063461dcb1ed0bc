#include "render/PeoplePoser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cutscene/Timeline.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "look/MeshRenderer.h"
#include "render/ModelLibrary.h"

namespace bl {
namespace {

// A data folder with one figure (a body and a leg with a foot at its end) and clips in which
// only the walk moves the leg: forward at a quarter of its stride, back at three quarters.
class PeoplePoserTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("bluelight-people-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "figures");
        std::filesystem::create_directories(dir_ / "animations");
        std::ofstream(dir_ / "figures" / "walker.json") << R"({"joints": [
            {"name": "body", "parts": [{"shape": "Box", "offset": [0, 1.2, 0]}]},
            {"name": "legL", "parent": "body", "pivot": [0, 0.9, 0],
             "parts": [{"shape": "Box", "offset": [0, 0.1, 0]}]}]})";
        for (const char* clip : kFigureClips)
            std::ofstream(dir_ / "animations" / (std::string(clip) + ".json"))
                << R"({"tracks": {}})";
        std::ofstream(dir_ / "animations" / "walk.json") << R"({"duration": 1, "speed": 2,
            "tracks": {"legL": [[0, 0, 0, 0], [0.25, -30, 0, 0], [0.5, 0, 0, 0],
                                [0.75, 30, 0, 0], [1, 0, 0, 0]]}})";
        std::ofstream(dir_ / "animations" / "run.json")
            << R"({"duration": 1, "speed": 6, "tracks": {}})";
        SceneObject& o = world.createObject("Walker");
        mesh = o.addComponent<MeshRenderer>();
        mesh->model = "walker";
        world.activate(o);
        models = std::make_unique<ModelLibrary>(
            dir_, [this](const std::string& line) { reports.push_back(line); });
        poser = std::make_unique<PeoplePoser>(*models);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Where the foot is, in the figure's axes, after walking at `speed` for `seconds`.
    Vec3 footAfter(float speed, double seconds) {
        const std::vector<ModelPart>* parts = nullptr;
        for (int frame = 0; frame * 0.05 <= seconds + 1e-9; ++frame) {
            now = frame * 0.05;
            mesh->object().setPosition(Vec3(0, 0, speed * static_cast<float>(now)));
            parts = poser->pose(*mesh, now);
        }
        EXPECT_NE(parts, nullptr);
        return parts ? parts->back().offset : Vec3(0);
    }

    std::filesystem::path dir_;
    World world;
    MeshRenderer* mesh = nullptr;
    std::vector<std::string> reports;
    std::unique_ptr<ModelLibrary> models;
    std::unique_ptr<PeoplePoser> poser;
    double now = 0;
};

TEST_F(PeoplePoserTest, StepsInTimeWithTheGroundCoveredAndStandsStill) {
    // Standing: the rest pose.
    EXPECT_NEAR(footAfter(0, 1.0).z, 0.0f, 1e-4f);
    // Half a metre at 2 m/s is a quarter of the 2 m stride: the leg forward by 30 degrees.
    poser = std::make_unique<PeoplePoser>(*models);
    const Vec3 foot = footAfter(2, 0.25);
    EXPECT_NEAR(foot.z, 0.4f, 0.02f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PeoplePoserTest, AModelWithoutAFigureDrawsAsItsModelAndABrokenFigureIsReported) {
    mesh->model = "cart";
    EXPECT_EQ(poser->pose(*mesh, 0), nullptr);
    std::ofstream(dir_ / "figures" / "broken.json") << "{";
    mesh->model = "broken";
    EXPECT_EQ(poser->pose(*mesh, 0), nullptr);
    EXPECT_EQ(poser->pose(*mesh, 0.1), nullptr);
    ASSERT_EQ(reports.size(), 1u);  // once, not every frame
    EXPECT_NE(reports[0].find("broken.json"), std::string::npos);
}

TEST_F(PeoplePoserTest, ACutscenesActorMakesItsGestureAndAMissingClipIsReportedOnce) {
    std::ofstream(dir_ / "animations" / "kick.json")
        << R"({"duration": 0.5, "loop": false, "tracks": {"legL": [[0, 0, 0, 0], [0.5, -90, 0, 0]]}})";
    SceneObject& cut = world.createObject("Cut");
    auto* timeline = cut.addComponent<Timeline>();
    SceneObject& actor = world.createObject("Actor", &cut);
    auto* drawn = actor.addComponent<MeshRenderer>();
    drawn->model = "walker";
    timeline->gestures.push_back(
        GestureTrack{&actor, {{0, "kick"}, {1, ""}, {2, "juggle"}, {3, "../walk"}}});
    world.activate(cut);
    struct Case {
        double at;
        float footZ;  // forward of the hip, in the figure's axes
    };
    // The leg swings up and holds while the kick plays; then the rest pose again.
    const Case cases[] = {{0.0, 0.0f}, {0.5, 0.8f}, {0.9, 0.8f}, {1.5, 0.0f},
                          {2.5, 0.0f}, {2.6, 0.0f}, {3.5, 0.0f}};
    for (const Case& c : cases) {
        timeline->seek(c.at);
        const std::vector<ModelPart>* parts = poser->pose(*drawn, c.at);
        ASSERT_NE(parts, nullptr);
        EXPECT_NEAR(parts->back().offset.z, c.footZ, 0.02f) << c.at;
    }
    // The walker outside the cutscene makes none.
    EXPECT_NEAR(poser->pose(*mesh, 0.5)->back().offset.z, 0.0f, 1e-4f);
    ASSERT_EQ(reports.size(), 2u) << "each bad name once";
    EXPECT_NE(reports[0].find("juggle.json: cannot be read"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("\"../walk\" is not the plain name"), std::string::npos)
        << reports[1];
}

}  // namespace
}  // namespace bl
