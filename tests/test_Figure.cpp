/*
 * Checks jointed figures on two levels: a figure parsed from JSON text and posed in memory, and a
 * data folder whose models, figures and clips must agree with each other. The posing test turns
 * joints and reads where the parts end up. The refusal tables give one broken input per row and
 * look for a fragment of the expected message. The folder tests build a sound folder on disk,
 * spoil one thing in it and run the checker.
 */
#include "look/Figure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "look/FigureCheck.h"

namespace bl {
namespace {

// A body with a leg hanging from a hip at 0.9 m, a foot at the leg's end.
Figure leggy() {
    // Placed parts come out in joint order, then in the order within a joint: 0 is the body's box,
    // 1 the leg's and 2 the foot's. The tests rely on these indices.
    Figure figure;
    std::string error;
    EXPECT_TRUE(Figure::parse(R"({"joints": [
        {"name": "body", "parts": [{"shape": "Box", "offset": [0, 1.2, 0]}]},
        {"name": "legL", "parent": "body", "pivot": [0, 0.9, 0],
         "parts": [{"shape": "Box", "size": [0.1, 0.8, 0.1], "offset": [0, 0.5, 0]},
                   {"shape": "Box", "offset": [0, 0.1, 0]}]}]})",
                              "f", figure, error))
        << error;
    return figure;
}

TEST(Figure, PlacesPartsAboutTheirJointsPivots) {
    const Figure figure = leggy();
    // The same vector goes into each call, so place must replace its contents. If it appended,
    // parts[2] would still hold the rest pose.
    std::vector<ModelPart> parts;
    figure.place(FigurePose{}, parts);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_NEAR(parts[2].offset.y, 0.1f, 1e-5f);  // the rest pose is the file's

    // The leg swung forward a quarter turn: the foot 0.8 m in front at hip height.
    FigurePose pose;
    // The foot is at 0.1 and the hip at 0.9, so it hangs 0.8 below the pivot. Turning (0, -0.8, 0)
    // by -90 degrees about x gives (0, 0, 0.8), which leaves the foot at height 0.9.
    pose.set("legL", quatFromEuler({-90, 0, 0}));
    figure.place(pose, parts);
    EXPECT_NEAR(parts[2].offset.y, 0.9f, 1e-4f);
    EXPECT_NEAR(parts[2].offset.z, 0.8f, 1e-4f);
    EXPECT_NEAR(parts[0].offset.y, 1.2f, 1e-5f);  // the body stays

    // The whole body falls back about its feet: the child joint goes with it.
    pose.set("legL", Quat(1, 0, 0, 0));
    // The pose keeps earlier joints, which is why the leg was first set back to no rotation. The
    // body has no pivot of its own and turns about the origin: height 1.2 becomes z -1.2, and the
    // foot's 0.1 becomes -0.1.
    pose.set("body", quatFromEuler({-90, 0, 0}));
    figure.place(pose, parts);
    EXPECT_NEAR(parts[0].offset.y, 0.0f, 1e-4f);
    EXPECT_NEAR(parts[0].offset.z, -1.2f, 1e-4f);
    EXPECT_NEAR(parts[2].offset.z, -0.1f, 1e-4f);
}

TEST(Figure, RefusesBrokenFiguresInOneLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {R"({"joints": []})", "a figure is"},
        {R"({"joints": [{"name": "a", "parts": []}]})", "1 to 256 parts"},
        {R"({"joints": [{"name": "../a"}]})", "plain name"},
        {R"({"joints": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "second joint"},
        {R"({"joints": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "not an earlier joint"},
        {R"({"joints": [{"name": "a"}, {"name": "b"}]})", "only the first joint"},
        {R"({"joints": [{"name": "a", "pivot": [0, 99, 0]}]})", "pivot must be"},
        {R"({"joints": [{"name": "a", "parts": [{"shape": "Blob"}]}]})", "shape is not one of"},
        {R"({"joints": [{"name": "a", "bones": 1}]})", "unknown key"},
    };
    for (const Case& c : cases) {
        Figure figure;
        std::string error;
        EXPECT_FALSE(Figure::parse(c.text, "f", figure, error)) << c.text;
        // Only a fragment is matched, so the rest of the wording may change without breaking the
        // table.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the checker reads it.
    std::ofstream(file) << text;
}

// A data folder of one figure, its model and every clip people are posed with.
fs::path soundFolder(const std::string& test) {
    const fs::path dir = fs::temp_directory_path() / ("bl_figures_" + test);
    // Clears what an interrupted earlier run may have left under the same name; a stale clip could
    // otherwise change the result.
    fs::remove_all(dir);
    write(dir / "models" / "cop.json", R"({"parts": [{"shape": "Box"}]})");
    write(dir / "figures" / "cop.json",
          R"({"joints": [{"name": "body", "parts": [{"shape": "Box"}]},
                         {"name": "legL", "parent": "body", "parts": [{"shape": "Box"}]}]})");
    for (const char* clip : kFigureClips)
        write(dir / "animations" / (std::string(clip) + ".json"),
              R"({"tracks": {"legL": [[0, 10, 0, 0]]}})");
    return dir;
}

TEST(FigureCheck, FindsTheFirstFaultOfTheFiguresAndClips) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* says;  // "" for sound
    };
    // The sound row proves that the untouched folder passes, so an error in another row comes from
    // its own change.
    const Case cases[] = {
        {"sound", [](const fs::path&) {}, ""},
        {"no_model", [](const fs::path& d) { fs::remove(d / "models" / "cop.json"); },
         "no model \"cop\""},
        {"clip_missing", [](const fs::path& d) { fs::remove(d / "animations" / "fall.json"); },
         "fall.json is missing"},
        {"unknown_joint",
         [](const fs::path& d) {
             write(d / "animations" / "wave.json", R"({"tracks": {"armL": [[0, 10, 0, 0]]}})");
         },
         "track armL turns no joint of figure cop"},
        {"broken_clip",
         [](const fs::path& d) { write(d / "animations" / "walk.json", R"({"tracks": 3})"); },
         "walk.json: a clip is"},
        {"broken_figure",
         [](const fs::path& d) { write(d / "figures" / "cop.json", R"({"joints": [1]})"); },
         "cop.json: joints[0]"},
    };
    for (const Case& c : cases) {
        const fs::path dir = soundFolder(c.name);
        c.spoil(dir);
        const std::string error = checkFigures(dir);
        // Searching for an empty fragment succeeds in any message, so the sound row needs an exact
        // comparison.
        if (std::string(c.says).empty())
            EXPECT_EQ(error, "") << c.name;
        else
            EXPECT_NE(error.find(c.says), std::string::npos) << c.name << " -> " << error;
        fs::remove_all(dir);
    }
    // A data folder without figures (a test's fixture) has nothing to check.
    EXPECT_EQ(checkFigures(fs::temp_directory_path() / "bl_figures_none"), "");
}

}  // namespace
}  // namespace bl
