/*
 * Runs checkArt on a throwaway data folder and compares the line it returns, empty when nothing is
 * wrong. The fixture writes the scenes before each test and deletes the folder afterwards; a test
 * then writes art.svg, the one picture the splash shows, and calls the check. The sprite test
 * varies that picture's content, while the font test keeps it drawable so that the finding can
 * only come from the font.
 */
#include "frontend/ArtCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "render/SpritePictures.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// A data folder of the three scenes the game loads, whose splash shows sprite "art" at 200 x
// 100 and a text in the canvas's font.
class ArtCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("bl_art_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "sprites");
        // Art's two anchors are the same point, so its rectangle is exactly its size, which is
        // where the 200 x 100 in the expected messages comes from.
        std::ofstream(dir / "scenes" / "Splash.json") << R"({"objects": [
            {"name": "Canvas", "components": [{"class": "RectTransform"}], "children": [
              {"name": "Art", "components": [{"class": "Image", "sprite": "art"},
                {"class": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                 "size": [200, 100]}]},
              {"name": "Words", "components": [{"class": "Text", "text": "Hello"},
                {"class": "RectTransform"}]}]}]})";
        // These scenes hold no objects, so a finding can only come from the splash.
        for (const char* scene : {"Mainmenu", "Gameplay"})
            std::ofstream(dir / "scenes" / (std::string(scene) + ".json")) << R"({"objects": []})";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces the picture. Binary mode writes the bytes unchanged, and the file is closed on
    // return, before checkArt opens it.
    void sprite(const std::string& text) const {
        std::ofstream(dir / "sprites" / "art.svg", std::ios::binary) << text;
    }

    fs::path dir;
};

std::string svgOf(const std::string& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)" + body + "</svg>";
}

TEST_F(ArtCheckTest, EverySpriteIsDecodedAtItsDrawnSizeWithinTheLimits) {
    std::string manyPoints = "M0 0";
    // Each step adds a point of two numbers, so with the two of "M0 0" the path holds 22002, past
    // the limit of 20000.
    for (int i = 0; i < 11000; ++i) manyPoints += " L" + std::to_string(i % 200) + " 50";
    const std::string at =
        "scenes/Splash.json: /Canvas/Art: sprite " + (dir / "sprites" / "art.svg").string();
    struct Case {
        const char* what;
        std::string content;
        std::string error;
    };
    // The truncated case keeps 30 characters, which ends inside the opening tag's xmlns value. The
    // large one is a drawable size of picture with a comment of 300 << 10 = 307200 bytes, past 256
    // KiB = 262144.
    const Case cases[] = {
        {"a sound sprite", svgOf(R"(<rect width="200" height="100" fill="#123456"/>)"), ""},
        {"empty", "", at + " cannot be decoded at 200 x 100"},
        {"garbage", "\x01\x02 not a picture <svg", at + " cannot be decoded at 200 x 100"},
        {"truncated", svgOf("<rect width=\"200\" height=\"100\"/>").substr(0, 30),
         at + " cannot be decoded at 200 x 100"},
        {"too many points", svgOf("<path d=\"" + manyPoints + "\"/>"),
         at + " cannot be drawn: it holds more than 20000 numbers (points of its shapes)"},
        {"too large", svgOf("<!--" + std::string(300 << 10, 'x') + "-->"),
         at + " cannot be drawn: it is larger than 256 KiB"},
    };
    for (const Case& c : cases) {
        sprite(c.content);
        EXPECT_EQ(checkArt(dir, dir), c.error) << c.what;
    }
    // A file that is not there has its own message, apart from one that cannot be decoded.
    fs::remove(dir / "sprites" / "art.svg");
    EXPECT_EQ(checkArt(dir, dir), at + " is missing");
}

TEST_F(ArtCheckTest, EveryFontIsOpened) {
    // A drawable sprite is needed first, or its fault would be the one returned.
    sprite(svgOf(R"(<rect width="200" height="100"/>)"));
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / "fonts" / "DejaVuSans.ttf") << "no font at all";
    // rfind with position 0 matches only at the start, so this compares the beginning of the
    // message and leaves its ending free.
    EXPECT_EQ(checkArt(dir, dir).rfind("scenes/Splash.json: /Canvas/Words: font " +
                                           (dir / "fonts" / "DejaVuSans.ttf").string() +
                                           " cannot be opened",
                                       0),
              0u)
        << checkArt(dir, dir);
}

}  // namespace
}  // namespace bl
