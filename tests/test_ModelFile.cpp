/*
 * Checks how JSON text becomes a model made of parts, which texts are refused and with what
 * message, and which names lead to a file. parse() works on text alone and starts its messages
 * with the name it is given, here "m". read() takes a path, which pathOf() builds from a data
 * folder and a model name; the last test runs both on the game's own models.
 */
#include "look/ModelFile.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(ModelFile, ReadsPartsWithTheirDefaults) {
    ModelFile model;
    std::string error;
    // Each part leaves out different keys, so together they show the defaults: Plain for a missing
    // surface, 1 for a missing size.
    ASSERT_TRUE(ModelFile::parse(R"({"parts": [
        {"shape": "Box", "size": [2, 0.8, 4.6], "offset": [0, 0.65, 0], "colour": [0.1, 0.2, 0.6]},
        {"shape": "Cylinder", "euler": [0, 0, 90], "surface": "Emissive"}]})",
                                 "m", model, error))
        << error;
    // Stops on a wrong count, because the parts are indexed below.
    ASSERT_EQ(model.parts.size(), 2u);
    EXPECT_EQ(model.parts[0].shape, MeshShape::Box);
    EXPECT_FLOAT_EQ(model.parts[0].size.z, 4.6f);
    EXPECT_FLOAT_EQ(model.parts[0].offset.y, 0.65f);
    EXPECT_FLOAT_EQ(model.parts[0].colour.z, 0.6f);
    EXPECT_EQ(model.parts[0].surface, Surface::Plain);
    EXPECT_EQ(model.parts[1].shape, MeshShape::Cylinder);
    EXPECT_EQ(model.parts[1].surface, Surface::Emissive);
    EXPECT_FLOAT_EQ(model.parts[1].size.x, 1.0f);
    // Rolled a quarter turn: the cylinder's axis (y) lies along x.
    Vec3 axis = model.parts[1].rotation * Vec3(0, 1, 0);
    // The sign depends on the direction of the roll and makes no difference to a cylinder, so only
    // the length along x counts.
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-5f);
}

// The comma goes before every part but the first, since JSON allows none after the last.
std::string manyParts(std::size_t count) {
    std::string text = R"({"parts": [)";
    for (std::size_t i = 0; i < count; ++i)
        text += std::string(i ? ", " : "") + R"({"shape": "Box"})";
    return text + "]}";
}

TEST(ModelFile, RefusesWhatIsNoModel) {
    // Each text is paired with a fragment its message must contain. The index in parts[1] counts
    // from 0 and names the faulty part, not the first one. The size 1e308 is a valid double but
    // too large for a float, and the message must still show it as it was written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "m: not JSON"},
        {R"([1, 2])", "a model is"},
        {R"({"parts": [], "extra": 1})", "a model is"},
        {R"({"parts": []})", "at least one part"},
        {R"({"parts": [{"size": [1, 1, 1]}]})", "parts[0]: a part needs a shape"},
        {R"({"parts": [{"shape": "Sphere"}]})", "parts[0]: shape is not one of Box, Cylinder"},
        {R"({"parts": [{"shape": "Box"}, {"shape": "Box", "size": [1, 1]}]})",
         "parts[1]: size must be [x, y, z]"},
        {R"({"parts": [{"shape": "Box", "colour": [1, "red", 0]}]})", "colour must be"},
        {R"({"parts": [{"shape": "Box", "wheels": 4}]})", "unknown key \"wheels\""},
        {R"({"parts": [7]})", "a part must be an object"},
        {R"({"parts": [{"shape": "Box", "size": [1e308, 1, 1]}]})",
         "parts[0]: size must be within 0 to 1000, not 1e+308"},
        {R"({"parts": [{"shape": "Box", "size": [1, -2, 1]}]})", "parts[0]: size must be within"},
        {R"({"parts": [{"shape": "Box", "offset": [0, 3e38, 0]}]})",
         "parts[0]: offset must be within -1000 to 1000"},
        {R"({"parts": [{"shape": "Box", "euler": [0, 1e30, 0]}]})",
         "parts[0]: euler must be within -360 to 360"},
        {R"({"parts": [{"shape": "Box", "colour": [2, 0, 0]}]})",
         "parts[0]: colour must be within 0 to 1"},
        {manyParts(ModelFile::kMaxParts + 1), "m: more than 256 parts"},
    };
    for (const auto& [text, expected] : cases) {
        ModelFile model;
        std::string error;
        EXPECT_FALSE(ModelFile::parse(text, "m", model, error)) << text.substr(0, 80);
        EXPECT_NE(error.find(expected), std::string::npos)
            << text.substr(0, 80) << " gave: " << error;
        // An error has to stay on one line, whatever the text that caused it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    ModelFile model;
    std::string error;
    // The limit itself is allowed: 256 parts are read, while one more was refused above.
    EXPECT_TRUE(ModelFile::parse(manyParts(ModelFile::kMaxParts), "m", model, error)) << error;
}

TEST(ModelFile, NamesReachOnlyTheModelsFolder) {
    EXPECT_EQ(ModelFile::pathOf("data", "police_car"), "data/models/police_car.json");
    // Names that are empty, start with a dot or contain a slash or backslash give an empty path,
    // so none of them can lead out of the models folder.
    for (const char* bad : {"", "../secret", "a/b", ".hidden", "a\\b"})
        EXPECT_TRUE(ModelFile::pathOf("data", bad).empty()) << bad;
}

TEST(ModelFile, EveryModelOfTheGameReads) {
    // The list is kept by hand, so a new model is covered only once its name is added here.
    for (const char* name : {"police_car", "suspect_car", "jeep", "person", "enemy"}) {
        ModelFile model;
        std::string error;
        EXPECT_TRUE(ModelFile::read(ModelFile::pathOf(BL_DATA_DIR, name), model, error)) << error;
    }
}

}  // namespace
}  // namespace bl
