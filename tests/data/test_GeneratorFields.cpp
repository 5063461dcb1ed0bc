// The generators' fields as the loader takes them: each within its range, and a scene's
// generators within a budget of objects, refused in one line naming the object and the field.
#include <gtest/gtest.h>

#include <string>

#include "GameClasses.h"
#include "scene/SceneFile.h"
#include "scene/SceneReader.h"

namespace bl {
namespace {

// Wraps a comma-separated list of components in a scene with a single root object. Errors
// therefore point at /District, and components[n] counts from zero through the list passed in.
std::string sceneWith(const std::string& components) {
    return R"({"objects": [{"name": "District", "components": [)" + components + "]}]}";
}

TEST(GeneratorFields, AValueOutOfItsRangeIsRefusedNamingObjectAndField) {
    // One component per row, with the whole message expected from it, so a change to a range or to
    // the wording shows up here.
    struct Case {
        const char* component;
        std::string error;  // "" : loads
    };
    // Each row's scene holds a single component, hence the fixed index 0.
    const std::string at = "scenes/T.json: /District: components[0] ";
    // Rows that load stand beside the refused ones, so a range made too narrow fails as well.
    // Numbers in messages carry six significant digits: 2147483647 reads as 2.14748e+09. In a
    // field of several numbers the offending one is quoted under the field's name: width [0.1,
    // 0.5] is refused for its 0.1, below the minimum of 0.2.
    const Case cases[] = {
        {R"({"class": "CityTraffic", "count": 5, "speed": 10})", ""},
        {R"({"class": "CityTraffic", "count": 2147483647})",
         at + "CityTraffic: count: 2.14748e+09 is out of range (0 to 100)"},
        {R"({"class": "CityTraffic", "count": -1})",
         at + "CityTraffic: count: -1 is out of range (0 to 100)"},
        {R"({"class": "CityTraffic", "speed": 3e38})",
         at + "CityTraffic: speed: 3e+38 is out of range (0 to 60)"},
        {R"({"class": "PropRow", "models": ["lamp"], "length": 1e8})",
         at + "PropRow: length: 1e+08 is out of range (0 to 5000)"},
        {R"({"class": "PropRow", "models": ["lamp"], "spacing": 0.01})",
         at + "PropRow: spacing: 0.01 is out of range (1 to 1000)"},
        {R"({"class": "PropRow", "models": ["lamp"], "length": 392, "spacing": 8})", ""},
        {R"({"class": "CityBlock", "size": [1000000, 0, 1000000]})",
         at + "CityBlock: size: 1e+06 is out of range (0 to 2000)"},
        {R"({"class": "CityBlock", "size": [1e30, 0, 60]})",
         at + "CityBlock: size: 1e+30 is out of range (0 to 2000)"},
        {R"({"class": "CityBlock", "lot": 3e38})",
         at + "CityBlock: lot: 3e+38 is out of range (10 to 500)"},
        {R"({"class": "CityBlock", "minStoreys": -2147483648})",
         at + "CityBlock: minStoreys: -2.14748e+09 is out of range (1 to 100)"},
        {R"({"class": "CityBlock", "size": [940, 0, 990], "lot": 22})", ""},
        {R"({"class": "BuildingKind", "form": "House", "width": [0.3, 0.5], "garden": 4})", ""},
        {R"({"class": "BuildingKind", "width": [0.1, 0.5]})",
         at + "BuildingKind: width: 0.1 is out of range (0.2 to 1)"},
        {R"({"class": "BuildingKind", "weight": 0})",
         at + "BuildingKind: weight: 0 is out of range (1 to 100)"},
        {R"({"class": "BuildingKind", "form": "Castle"})",
         at + "BuildingKind: form: \"Castle\" is not a value of BuildingForm (Block, Tower, "
              "House, Shed, Hall, Rock)"},
        {R"({"class": "RoadMarkings", "gap": 1e9})",
         at + "RoadMarkings: gap: 1e+09 is out of range (0 to 20)"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that one row's message cannot be taken for the next one's.
        std::string error;
        auto scene =
            readSceneText(sceneWith(c.component), "scenes/T.json", test::gameRegistry(), error);
        EXPECT_EQ(scene == nullptr, !c.error.empty()) << c.component << ": " << error;
        // For a row that loads this also demands that the message stayed empty.
        EXPECT_EQ(error, c.error) << c.component;
    }
}

TEST(GeneratorFields, AScenesGeneratorsStayWithinTheBudgetOfObjects) {
    // Each block of 2000 x 2000 in lots of 20 holds 10,000 buildings: two fit, a third does
    // not, whichever object holds it.
    const std::string block = R"({"class": "CityBlock", "size": [2000, 0, 2000], "lot": 20})";
    // 2000 / 20 gives 100 lots along each side, so 100 x 100 = 10000 a block. Two blocks make
    // 20000 and load; a third would make 30000.
    std::string error;
    EXPECT_TRUE(readSceneText(sceneWith(block + ", " + block), "scenes/T.json",
                              test::gameRegistry(), error))
        << error;
    EXPECT_FALSE(readSceneText(sceneWith(block + ", " + block + ", " + block), "scenes/T.json",
                               test::gameRegistry(), error));
    // The message names the component that goes past the budget, the third and so components[2],
    // and quotes its own count of 10000 rather than the running total.
    EXPECT_EQ(error,
              "scenes/T.json: /District: components[2] CityBlock: makes up to 10000 "
              "objects, past the scene's budget of " +
                  std::to_string(SceneReader::kMaxGeneratedObjects) + " generated objects");
    // A row of props and the traffic count too; the budget starts again with each file.
    const std::string rows = R"({"class": "PropRow", "models": ["lamp"], "length": 4000,
                                 "spacing": 1})";
    // 10000 for the block and 8002 for each row make 26004, which is refused at the second row.
    EXPECT_FALSE(readSceneText(sceneWith(block + ", " + rows + ", " + rows), "scenes/T.json",
                               test::gameRegistry(), error));
    // 8002 is twice 4001, the places along a length of 4000 at a spacing of 1 with both ends
    // counted.
    EXPECT_NE(error.find("components[2] PropRow: makes up to 8002 objects"), std::string::npos)
        << error;
    // 10000 + 8002 = 18002 fits. Had the counts of the scenes read before been carried over, this
    // one would be refused.
    EXPECT_TRUE(
        readSceneText(sceneWith(block + ", " + rows), "scenes/T.json", test::gameRegistry(), error))
        << error;
}

}  // namespace
}  // namespace bl
