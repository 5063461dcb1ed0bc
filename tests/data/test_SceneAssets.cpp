/*
 * Follows a sprite from a scene to its picture: collecting the names a loaded scene uses, turning
 * a name into a path, and judging the text of an SVG file. Each step is tested apart, the first on
 * a scene written inline and the last on a file rewritten for each case. Refusals come back as
 * values, not exceptions: an empty path for a bad name and a line of text for a bad picture, where
 * an empty text means no fault.
 */
#include "scene/SceneAssets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "GameClasses.h"
#include "scene/SceneFile.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST(SceneAssets, FindsEverySpriteFieldAndClipWithWhereItIs) {
    std::string error;
    auto scene = readSceneText(R"({"objects": [
        {"name": "Canvas", "children": [
          {"name": "Icon", "components": [{"class": "Image", "sprite": "ui/badge"}]},
          {"name": "Blank", "components": [{"class": "Image", "sprite": null}]}]},
        {"name": "Controllers", "components": [
          {"class": "LevelsController", "levelButtonSprite": ["level0_open", "level1_open"]}]},
        {"name": "Music", "components": [{"class": "AudioSource", "clip": "menu_theme"}]}]})",
                               "scenes/Sample.json", test::gameRegistry(), error);
    // The scene is dereferenced next, so a failed read must end the test here with its message.
    ASSERT_TRUE(scene) << error;
    const SceneAssets assets = sceneAssets(*scene, "scenes/Sample.json");
    ASSERT_EQ(assets.sprites.size(), 3u);  // the empty sprite names nothing
    EXPECT_EQ(assets.sprites[0].name, "ui/badge");
    EXPECT_EQ(assets.sprites[0].where, "scenes/Sample.json: /Canvas/Icon: Image.sprite");
    // Uses keep the order of the scene: the badge first, then the two entries of the button list.
    // The last of these is therefore sprites[2], while its place within its own field is [1].
    EXPECT_EQ(assets.sprites[2].name, "level1_open");
    EXPECT_EQ(assets.sprites[2].where,
              "scenes/Sample.json: /Controllers: LevelsController.levelButtonSprite[1]");
    ASSERT_EQ(assets.clips.size(), 1u);
    EXPECT_EQ(assets.clips[0].name, "menu_theme");
    EXPECT_EQ(assets.clips[0].where, "scenes/Sample.json: /Music: AudioSource.clip");
}

TEST(SceneAssets, OnlyPlainSpriteNamesNameAFile) {
    EXPECT_EQ(spriteFile("data", "btn_next"), fs::path("data/sprites/btn_next.svg"));
    EXPECT_EQ(spriteFile("data", "ui/btn-2"), fs::path("data/sprites/ui/btn-2.svg"));
    // Covers the empty name, an absolute path, "..", the empty parts left by a double or trailing
    // slash, a backslash, a dot and a space. "a.svg" is refused although it looks like a file,
    // because spriteFile adds the extension itself.
    for (const char* name :
         {"", "/etc/passwd", "../secret", "ui/../x", "ui//x", "ui/", "a\\b", "a.svg", "a b"})
        EXPECT_EQ(spriteFile("data", name), fs::path()) << name;
}

TEST(SceneAssets, ASpriteFileTheRasteriserWouldDrawWrongIsNamed) {
    struct Case {
        const char* svg;
        const char* fault;
    };
    // Lines count from 1: in the second case the stray </svg> is on the fifth line. The "<" inside
    // that case's comment must not be taken for the start of a tag.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><rect width="8" height="8"/></svg>)",
         ""},
        {"<?xml version=\"1.0\"?>\n<!-- a < b -->\n<svg viewBox=\"0 0 8 8\">\n<g>\n</svg>",
         "x.svg: line 5: </svg> closes <g>"},
        {"<svg viewBox=\"0 0 8 8\">\n  <text x=\"1\">Hi</text>\n</svg>",
         "x.svg: line 2: <text> is not drawn: letters in a sprite must be paths"},
        {R"(<svg viewBox="0 0 8 8"><linearGradient id="g"></linearGradient></svg>)",
         "x.svg: line 1: <linearGradient> needs gradientUnits=\"userSpaceOnUse\": otherwise it "
         "is drawn as one colour"},
        {R"(<svg width="8" height="8"><rect/></svg>)", "x.svg: line 1: <svg> has no viewBox"},
        {R"(<svg viewBox="0 0 0 8"></svg>)",
         "x.svg: line 1: the viewBox is not four numbers with a positive size"},
        {R"(<svg viewBox="0 0 8 8"><rect)", "x.svg: line 1: a tag is not closed"},
        {R"(<svg viewBox="0 0 8 8"><g>)", "x.svg: <g> is not closed"},
        {R"(<rect/>)", "x.svg: line 1: <rect> outside the <svg> element"},
        {"not a picture", "x.svg: there must be exactly one <svg> element"},
    };
    // A folder of this process's own: tests run in parallel and share the temporary folder.
    const fs::path folder =
        fs::path(testing::TempDir()) / ("sprite-check-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "x.svg";
    for (const Case& c : cases) {
        // Opening the stream empties the file, so each case replaces the last, and the unnamed
        // stream closes it before the check reads it.
        std::ofstream(file) << c.svg;
        // The message starts with the bare file name, so the expected texts do not depend on the
        // temporary folder.
        EXPECT_EQ(checkSpriteFile(file), c.fault) << c.svg;
    }
    fs::remove_all(folder);
    EXPECT_NE(checkSpriteFile(fs::path(testing::TempDir()) / "none.svg").find("can't be read"),
              std::string::npos);
}

}  // namespace
}  // namespace bl
