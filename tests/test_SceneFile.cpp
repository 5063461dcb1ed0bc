/*
 * Checks how scene files in JSON become objects in a World, and what is reported when they can't.
 * Text goes through readSceneText, which gives a blueprint or an error; JsonSceneSource does the
 * same for files under a data folder's "scenes", and World::loadSceneNow builds the result;
 * checkSceneFiles looks through a whole folder. A sample component with many kinds of field is the
 * usual target, and has to be in the process-wide Registry before any text naming it is read. Good
 * scenes come from the fixtures folder, broken ones from text written in the tests or in temporary
 * folders.
 */
#include "scene/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "scene/SceneBlueprint.h"
#include "ui/Widgets.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// The text of a scene names these values; the order in which they are registered is the order in
// which an error lists them.
enum class Mood { Calm, Angry };

// A record inside a component. Keys left out of the file keep these defaults: the fixture's
// `stats` ends with grip 1 and its second `table` entry with speed 0.
struct SampleStats {
    int32_t speed = 0;
    float grip = 1.0f;
    std::vector<int32_t> gears;
};

// Shared by all tests of the process, so SetUp clears it; otherwise the order checked in one test
// would include lines of an earlier one.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A field of every kind the scene files know, and an operation with and without an argument.
class SceneFileSample : public Component {
public:
    // Writes the label, which the file has set by then: "awake Garage" and not "awake default"
    // shows that the fields were filled first.
    void awake() override { journal().push_back("awake " + label); }
    void Next() {}
    void Leave() {}
    // Leaves its argument in `selected`, which is not registered as a field, so a scene can change
    // it only by way of this operation. It starts at -1 to tell a call from none.
    void Select(int32_t level) { selected = level; }

    // The defaults show which fields the file has left alone: the fixture's second component still
    // has a count of 5 and the label "default".
    bool flag = false;
    int32_t count = 5;
    float speed = 1.0f;
    std::string label = "default";
    Mood mood = Mood::Calm;
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Sprite icon{"unset"};
    Ref<SceneObject> partner;
    Ref<Image> picture;
    std::vector<Ref<SceneObject>> panels;
    SampleStats stats;
    std::vector<SampleStats> table;
    int32_t selected = -1;

    // The Registry outlives the single test, while SetUp runs before each one; the flag keeps the
    // classes from being added a second time.
    static void registerOnce() {
        static bool done = false;
        if (done) return;
        done = true;
        Registry& r = Registry::instance();
        registerGameClasses(r);  // the widgets among them
        r.addEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        r.addRecord<SampleStats>("SampleStats")
            .field("speed", &SampleStats::speed)
            .field("grip", &SampleStats::grip)
            .field("gears", &SampleStats::gears);
        // `loadsScene` belongs to the operation named just before it: Leave, not Select, counts as
        // asking for the scene "Elsewhere" when a button is bound to it.
        r.addClass<SceneFileSample>("SceneFileSample")
            .field("flag", &SceneFileSample::flag)
            .field("count", &SceneFileSample::count)
            .field("speed", &SceneFileSample::speed)
            .field("label", &SceneFileSample::label)
            .field("mood", &SceneFileSample::mood)
            .field("offset", &SceneFileSample::offset)
            .field("turn", &SceneFileSample::turn)
            .field("icon", &SceneFileSample::icon)
            .field("partner", &SceneFileSample::partner)
            .field("picture", &SceneFileSample::picture)
            .field("panels", &SceneFileSample::panels)
            .field("stats", &SceneFileSample::stats)
            .field("table", &SceneFileSample::table)
            .op("Next", &SceneFileSample::Next)
            .op("Leave", &SceneFileSample::Leave)
            .loadsScene("Elsewhere")
            .op("Select", &SceneFileSample::Select);
    }
};

// BL_TEST_DIR comes from the build, so the fixtures are found whatever folder the tests are run
// from.
const fs::path kFixtures = fs::path(BL_TEST_DIR) / "fixtures";

class SceneFileTest : public ::testing::Test {
protected:
    // Registering comes first since reading a scene looks its classes up. The world gets a pointer
    // to `source`, which is declared before it and so is destroyed after it.
    void SetUp() override {
        SceneFileSample::registerOnce();
        journal().clear();
        world.setSceneSource(&source);
    }

    JsonSceneSource source{kFixtures};
    World world;
};

// A data folder of its own holding one scene file "T" with `text`.
class TempData {
public:
    // The object's own address goes into the folder's name, so two that live at the same time in
    // one process don't share a folder.
    explicit TempData(const std::string& text, const std::string& name = "T") {
        dir_ = fs::temp_directory_path() /
               ("bl_scenefile_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir_ / "scenes");
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // disk before anything reads it.
        std::ofstream(dir_ / "scenes" / (name + ".json")) << text;
    }
    ~TempData() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// Gives "" for text that was read and the error otherwise. No file is opened: "scenes/T.json" is
// just the name that messages begin with.
std::string readError(const std::string& text) {
    std::string error;
    auto blueprint = readSceneText(text, "scenes/T.json", Registry::instance(), error);
    return blueprint ? "" : error;
}

TEST_F(SceneFileTest, LoadsEveryKindOfValueAndResolvesLaterObjects) {
    ASSERT_TRUE(world.loadSceneNow("SceneFileKinds"));
    SceneObject* controllers = world.findByPath("/Controllers");
    SceneObject* label = world.findByPath("/Canvas/Panel/Label");
    SceneObject* panel = world.findByPath("/Canvas/Panel");
    ASSERT_TRUE(controllers && label && panel);
    EXPECT_EQ(controllers->tag(), "Game");
    EXPECT_EQ(controllers->position(), Vec3(1, 2, 3));
    // Angles are compared with a tolerance since they are worked out from the stored rotation,
    // while the position comes back exactly as written.
    EXPECT_NEAR(controllers->eulerAngles().y, 90.0f, 1e-3);
    EXPECT_FALSE(panel->activeSelf());
    // The label is inactive in the hierarchy because the panel above it is.
    EXPECT_FALSE(label->activeInHierarchy());
    EXPECT_EQ(world.roots().size(), 2u);

    ASSERT_EQ(controllers->components().size(), 2u);
    // The cast is unchecked: the fixture has to keep two SceneFileSample components on
    // /Controllers, in this order.
    auto& s = static_cast<SceneFileSample&>(*controllers->components()[0]);
    EXPECT_TRUE(s.flag);
    // The lowest 32-bit value must still be accepted; the table of faults below has the number one
    // less than it refused.
    EXPECT_EQ(s.count, INT32_MIN);
    EXPECT_FLOAT_EQ(s.speed, 0.25f);
    EXPECT_EQ(s.label, "Garage");
    EXPECT_EQ(s.mood, Mood::Angry);
    EXPECT_EQ(s.offset, Vec3(1.5f, -2, 0));
    EXPECT_NEAR(eulerFromQuat(s.turn).y, 180.0f, 1e-3);
    EXPECT_EQ(s.icon.name, "btn_next");
    EXPECT_EQ(s.partner.get(), label);
    EXPECT_EQ(s.picture.get(), label->getComponent<Image>());
    ASSERT_EQ(s.panels.size(), 3u);
    EXPECT_EQ(s.panels[0].get(), panel);
    // An entry of null in a list of references keeps its place as an unassigned one, so the
    // entries after it don't move up.
    EXPECT_FALSE(s.panels[1].assigned());
    EXPECT_EQ(s.panels[2].get(), world.findByPath("/Canvas"));
    EXPECT_EQ(s.stats.speed, 7);
    EXPECT_FLOAT_EQ(s.stats.grip, 1.0f);
    EXPECT_EQ(s.stats.gears, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(s.table.size(), 2u);
    EXPECT_FLOAT_EQ(s.table[0].grip, 0.5f);
    EXPECT_EQ(s.table[1].speed, 0);

    auto& second = static_cast<SceneFileSample&>(*controllers->components()[1]);
    EXPECT_FALSE(second.enabled());
    EXPECT_EQ(second.icon.name, "");
    EXPECT_EQ(second.count, 5);

    Button* next = world.findByPath("/Canvas/Panel/Next")->getComponent<Button>();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->press());
    // The press has gone through the binding to Select on the first sample, with the argument 3
    // from the file.
    EXPECT_EQ(s.selected, 3);
}

TEST_F(SceneFileTest, AfterFieldsSeesTheFilledSceneBeforeAnyAwake) {
    // Called for each component once its fields are set. The journal then shows both "fields"
    // lines ahead of the first "awake", with the reference to the picture already in place.
    source.afterFields = [](Component& c) {
        if (auto* s = dynamic_cast<SceneFileSample*>(&c))
            journal().push_back("fields " + s->label + (s->picture ? " with picture" : ""));
    };
    ASSERT_TRUE(world.loadSceneNow("SceneFileKinds"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"fields Garage with picture", "fields default",
                                                   "awake Garage", "awake default"}));
}

TEST_F(SceneFileTest, NamesThatAreNotPlainFileStemsAreRefused) {
    // The name with a NUL is given its length, 14 letters + NUL + x = 16, because the literal
    // alone would end at the NUL and become the name of a scene that exists. Two of the others
    // would lead to that same file by a path.
    const std::string names[] = {"",
                                 "..",
                                 "../scenes/SceneFileKinds",
                                 "scenes/SceneFileKinds",
                                 "a\\b",
                                 std::string("SceneFileKinds\0x", 16),
                                 "..SceneFileKinds"};
    for (const std::string& name : names) {
        std::string error;
        EXPECT_EQ(source.prepare(name, error), nullptr) << name;
        EXPECT_NE(error.find("a scene name is a plain file name"), std::string::npos) << error;
    }
    std::string error;
    // A plain name, so it passes the check above and fails later, for want of a file. The case of
    // letters counts, whatever the file system makes of it.
    EXPECT_EQ(source.prepare("scenefilekinds", error), nullptr);
    EXPECT_EQ(error, "Scene \"scenefilekinds\" does not exist: no scenes/scenefilekinds.json");
}

TEST_F(SceneFileTest, ABrokenSceneLoadsNothingAndKeepsTheCurrentOne) {
    ASSERT_TRUE(world.loadSceneNow("SceneFileKinds"));
    // The first object is valid and the second has an unknown field. If objects were made while
    // reading, /Fresh would be in the world by the time the fault is met.
    const std::string good = R"({"objects": [{"name": "Fresh"}, )";
    TempData data(good + R"({"name": "Bad", "components": [{"class": "Text", "txt": "x"}]}]})");
    JsonSceneSource broken(data.dir());
    world.setSceneSource(&broken);
    EXPECT_FALSE(world.loadSceneNow("T"));
    EXPECT_EQ(world.sceneName(), "SceneFileKinds");
    EXPECT_EQ(world.findByPath("/Fresh"), nullptr);
    EXPECT_NE(world.findByPath("/Canvas/Panel/Label"), nullptr);
}

TEST_F(SceneFileTest, ASceneIsReadAgainOnceItsFileChanges) {
    TempData data(R"({"objects": [{"name": "First"}]})");
    JsonSceneSource scenes(data.dir());
    world.setSceneSource(&scenes);
    ASSERT_TRUE(world.loadSceneNow("T"));
    // Same name and same source as in the load before, so a copy kept from the first reading would
    // bring /First back.
    std::ofstream(data.dir() / "scenes" / "T.json") << R"({"objects": [{"name": "Second"}]})";
    ASSERT_TRUE(world.loadSceneNow("T"));
    EXPECT_EQ(world.findByPath("/First"), nullptr);
    EXPECT_NE(world.findByPath("/Second"), nullptr);
    std::ofstream(data.dir() / "scenes" / "T.json") << R"({"objects": [{"name": 2}]})";
    // A number as the name is a fault, and the earlier good reading of T must not be used in its
    // place.
    EXPECT_FALSE(world.loadSceneNow("T"));
}

TEST_F(SceneFileTest, CheckingTheDataNamesTheFirstBrokenFile) {
    EXPECT_EQ(checkSceneFiles(kFixtures), "");
    // B and C are both broken and A is whole. Just B is reported, though A was written after it,
    // so the files are gone through by name and the check stops at the first fault.
    TempData data(R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})", "B");
    std::ofstream(data.dir() / "scenes" / "A.json") << R"({"objects": []})";
    std::ofstream(data.dir() / "scenes" / "C.json") << "{";
    EXPECT_EQ(checkSceneFiles(data.dir()),
              "scenes/B.json: /A: components[0]: unknown class \"Nope\"");
    EXPECT_NE(checkSceneFiles(data.dir() / "missing").find("no scenes folder"), std::string::npos);
}

// The check knows the scenes the game loads and those the data asks for through its buttons,
// and names each one that has no file.
TEST_F(SceneFileTest, CheckingTheDataNamesEveryMissingScene) {
    // The button is bound to Leave, which is registered as loading "Elsewhere"; the check finds
    // that scene through the binding, without pressing anything.
    TempData data(R"({"objects": [{"name": "Menu", "children": [{"name": "Go", "components": [
        {"class": "SceneFileSample"},
        {"class": "Button", "target": "/Menu/Go", "targetClass": "SceneFileSample",
         "operation": "Leave"}]}]}]})",
                  "Start");
    const std::vector<std::string> game = {"Start", "Next", "Start"};
    // One line for each missing scene, the game's own first, then those asked for by the data,
    // with the file, object and component that ask.
    EXPECT_EQ(checkSceneFiles(data.dir(), game),
              "scenes/Next.json: no such file for the scene \"Next\"; the game loads it\n"
              "scenes/Elsewhere.json: no such file for the scene \"Elsewhere\"; scenes/Start.json: "
              "/Menu/Go: components[1] Button asks for it through SceneFileSample.Leave");
    std::ofstream(data.dir() / "scenes" / "Elsewhere.json") << R"({"objects": []})";
    std::ofstream(data.dir() / "scenes" / "next.json") << R"({"objects": []})";  // names are exact
    EXPECT_EQ(checkSceneFiles(data.dir(), game),
              "scenes/Next.json: no such file for the scene \"Next\"; the game loads it");
    // Renaming to the exact spelling is enough; the new Elsewhere scene, though it has no objects,
    // already counts as present.
    fs::rename(data.dir() / "scenes" / "next.json", data.dir() / "scenes" / "Next.json");
    EXPECT_EQ(checkSceneFiles(data.dir(), game), "");

    for (const auto& entry : fs::directory_iterator(data.dir() / "scenes")) fs::remove(entry);
    // A folder without files is still a folder: the message names the scene that is missing, not
    // the folder as in the test above.
    EXPECT_EQ(checkSceneFiles(data.dir(), {"Start"}),
              "scenes/Start.json: no such file for the scene \"Start\"; the game loads it");
}

// `what` labels a failed case, and `message` is the beginning of the expected error, which may go
// on after it.
struct Fault {
    const char* what;
    std::string text;
    std::string message;
};

// Puts the components on /A and adds /B with just a Text, so that references have a target that
// exists but lacks the class they need.
std::string one(const std::string& components) {
    return R"({"objects": [{"name": "A", "components": [)" + components +
           R"(]}, {"name": "B", "components": [{"class": "Text"}]}]})";
}

// The fields follow a comma, so `fields` has to hold at least one; an empty text would leave
// invalid JSON.
std::string sample(const std::string& fields) {
    return one(R"({"class": "SceneFileSample", )" + fields + "}");
}

// Twenty different keys, then k3 again. The column given is that of the second k3: 58 characters
// up to "Text", 10 x 9 for k0 to k9, 10 x 10 for k10 to k19 and a comma and space make 250, so its
// quote is at 251. Text has no field k0, yet the repeated key is what gets reported.
std::string manyKeys() {
    std::string text = R"({"objects": [{"name": "A", "components": [{"class": "Text")";
    for (int i = 0; i < 20; ++i) text += ", \"k" + std::to_string(i) + "\": 0";
    return text + R"(, "k3": 1}]}]})";
}

TEST_F(SceneFileTest, EveryFaultNamesWhereItIsAndWhatIsWrong) {
    const std::string at = "scenes/T.json: /A: components[0] SceneFileSample: ";
    // Index 1, because `bind` below puts a SceneFileSample in front of the button as component 0.
    const std::string button = "scenes/T.json: /A: components[1] Button: ";
    const std::string bind = R"({"class": "SceneFileSample"}, {"class": "Button", )";
    // Left open on purpose: each case adds the rest of the button's keys and the closing brace.
    // The button's faults thus differ only in the binding: a target that is absent or lacks the
    // class, a name that is unknown, an argument Next doesn't take, or a key left out.
    const Fault faults[] = {
        {"invalid JSON", "{\"objects\": [\n  {\"name\": \"A\",, }]}",
         "scenes/T.json: line 2, column 16: syntax error while parsing object key - unexpected "
         "','; expected string literal"},
        {"cut short", "{\"objects\": [", "scenes/T.json: line 1, column 14: syntax error"},
        {"key twice", "{\"objects\": [{\"name\": \"A\",\n \"tag\": \"x\", \"tag\": \"y\"}]}",
         "scenes/T.json: line 2, column 14: the key \"tag\" is given twice in one object"},
        {"key twice among many", manyKeys(),
         "scenes/T.json: line 1, column 251: the key \"k3\" is given twice"},
        {"not an object", "[]", "scenes/T.json: expected an object with \"objects\", got an array"},
        {"unknown top key", R"({"object": []})", "scenes/T.json: unknown key \"object\""},
        {"unknown class", one(R"({"class": "Nope"})"),
         "scenes/T.json: /A: components[0]: unknown class \"Nope\""},
        {"no class", one("{}"), "scenes/T.json: /A: components[0]: \"class\" is missing"},
        {"unknown field", sample(R"("nope": 1)"), at + "unknown field \"nope\" of SceneFileSample"},
        {"wrong type", sample(R"("count": "x")"),
         at + "count: expected a whole number, got text \"x\""},
        {"fraction for int", sample(R"("count": 1.5)"),
         at + "count: expected a whole number, got the number 1.5"},
        {"int too big", sample(R"("count": 2147483648)"),
         at + "count: the number 2147483648 is out of range for a 32-bit integer"},
        {"int too small", sample(R"("count": -2147483649)"),
         at + "count: the number -2147483649 is out of range for a 32-bit integer"},
        {"float too big", sample(R"("speed": 1e39)"),
         at + "speed: the number 1e+39 is out of range"},
        {"bool", sample(R"("flag": 1)"), at + "flag: expected true or false, got the number 1"},
        {"enum", sample(R"("mood": "Sad")"),
         at + "mood: \"Sad\" is not a value of Mood (Calm, Angry)"},
        {"vector", sample(R"("offset": [1, 2])"), at + "offset: expected [x, y, z], got an array"},
        {"vector2", one(R"({"class": "RectTransform", "size": [1, 2, 3]})"),
         "scenes/T.json: /A: components[0] RectTransform: size: expected [x, y], got an array"},
        {"colour out of range", one(R"({"class": "Image", "colour": [1, 0.5, 0, 2]})"),
         "scenes/T.json: /A: components[0] Image: colour: the number 2 is out of range"},
        {"orientation", sample(R"("turn": [1, "2", 3])"),
         at + "turn: expected [x, y, z] of numbers, got text \"2\""},
        {"reference to nothing", sample(R"("partner": "/A/Missing")"),
         at + "partner: \"/A/Missing\" names no object of this scene"},
        {"relative path", sample(R"("partner": "B")"),
         at + "partner: \"B\" names no object of this scene"},
        {"component missing", sample(R"("picture": "/B")"), at + "picture: \"/B\" has no Image"},
        {"array entry", sample(R"("panels": ["/B", 3])"),
         at + "panels[1]: expected the path of an object (\"/A/B\") or null, got the number 3"},
        {"record field", sample(R"("table": [{}, {"grip": 1, "wheels": 4}])"),
         at + "table[1]: unknown field \"wheels\" of SampleStats"},
        {"record entry", sample(R"("stats": {"gears": [1, true]})"),
         at + "stats.gears[1]: expected a whole number, got true"},
        {"enabled", sample(R"("enabled": "no")"),
         at + "\"enabled\": expected true or false, got text \"no\""},
        {"no name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
         "scenes/T.json: /A: children[0]: \"name\" is missing"},
        {"slash in name", R"({"objects": [{"name": "A/B"}]})",
         "scenes/T.json: objects[0]: \"name\": \"A/B\" has a '/', which paths use between names"},
        {"newline in name",
         R"({"objects": [{"name": "A", "children": [{"name": "x\n[app] quit"}]}]})",
         "scenes/T.json: /A: children[0]: \"name\": \"x\\n[app] quit\" holds a control "
         "character"},
        {"escape in name", R"({"objects": [{"name": "A\u007f"}]})",
         "scenes/T.json: objects[0]: \"name\": \"A\u007f\" holds a control character"},
        {"same names", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
         "scenes/T.json: objects[0] and objects[2] are both named \"A\"; names of siblings must "
         "differ so that a path names one object"},
        {"unknown object key", R"({"objects": [{"name": "A", "Active": false}]})",
         "scenes/T.json: /A: unknown key \"Active\""},
        {"tag", R"({"objects": [{"name": "A", "tag": 1}]})",
         "scenes/T.json: /A: \"tag\": expected text, got the number 1"},
        {"position", R"({"objects": [{"name": "A", "position": [0, 0, 1e40]}]})",
         "scenes/T.json: /A: \"position\": the number 1e+40 is out of range"},
        {"button unknown operation",
         one(bind + R"("target": "/A", "targetClass": "SceneFileSample", "operation": "Nxt"})"),
         button + "operation: SceneFileSample has no operation \"Nxt\""},
        {"button unknown class",
         one(bind + R"("target": "/A", "targetClass": "Nope", "operation": "Next"})"),
         button + "targetClass: unknown class \"Nope\""},
        {"button target lacks class",
         one(bind + R"("target": "/B", "targetClass": "SceneFileSample", "operation": "Next"})"),
         button + "targetClass: the target \"/B\" has no SceneFileSample"},
        {"button argument not taken",
         one(bind +
             R"("target": "/A", "targetClass": "SceneFileSample", "operation": "Next", "argument": 1})"),
         button + "argument: SceneFileSample.Next takes no argument"},
        {"button half bound", one(bind + R"("target": "/A", "operation": "Next"})"),
         button + "targetClass: a bound button needs its target, targetClass and operation"},
        {"button target nothing",
         one(bind + R"("target": "/C", "targetClass": "SceneFileSample", "operation": "Next"})"),
         button + "target: \"/C\" names no object of this scene"},
    };
    for (const Fault& f : faults) {
        const std::string error = readError(f.text);
        // Compares only as much as `message` holds, since the parser's own wording may follow it.
        // Text read without an error gives "", which matches none of the messages, so a fault that
        // is let through fails here too.
        EXPECT_EQ(error.substr(0, f.message.size()), f.message) << f.what << "\n  got: " << error;
    }
}

TEST_F(SceneFileTest, ButtonsBindOperationsWithAndWithoutArguments) {
    const std::string bind = R"({"class": "SceneFileSample"}, {"class": "Button", )"
                             R"("target": "/A", "targetClass": "SceneFileSample", )";
    EXPECT_EQ(readError(one(bind + R"("operation": "Next"})")), "");
    // Select takes a number, yet a binding without "argument" is still accepted when read; the
    // reverse, an argument for Next, is among the faults above.
    EXPECT_EQ(readError(one(bind + R"("operation": "Select"})")), "");
    EXPECT_EQ(readError(one(bind + R"("operation": "Select", "argument": 4})")), "");
    // With none of the target, class and operation given, the button is simply unbound; giving
    // only some of them is an error.
    EXPECT_EQ(readError(one(R"({"class": "Button", "interactable": false})")), "");
}

TEST_F(SceneFileTest, HugeOrDeepFilesAreErrorsNotCrashes) {
    // Enough brackets to exhaust the stack of a parser that calls itself for each level, so the
    // depth has to be limited.
    EXPECT_NE(readError(std::string(100000, '[')).find("nested deeper than"), std::string::npos);
    // Brackets inside text, after escaped quotes and backslashes, are not nesting.
    const std::string brackets(300, '[');
    // The label begins with an escaped quote and ends with an escaped backslash. Taking the first
    // for the end of the text, or the closing quote after the second for an escaped one, would
    // make the scan count brackets that are only text.
    EXPECT_EQ(readError(sample(R"("label": "\"\\)" + brackets + R"(\\", "icon": "\\)" + brackets +
                               R"(")")),
              "");
    std::string deep = R"({"objects": [)";
    // 70 objects inside each other pass the limit of 64. They open two brackets each, 142 with the
    // outer two, and must still get the message about objects and not the one about brackets.
    for (int i = 0; i < 70; ++i) deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 70; ++i) deep += "]}";
    deep += "]}";
    EXPECT_NE(readError(deep).find("objects nested deeper than 64 levels"), std::string::npos);
    // 17 MiB of spaces, one more than the limit, so the size alone is enough for the refusal.
    std::string huge(17u << 20, ' ');
    EXPECT_NE(readError(huge).find("larger than 16 MiB"), std::string::npos);
    std::string truncated = sample(R"("label": "x")");
    // What stands before the NUL is a whole valid scene, so a reader that stopped there would
    // accept it and lose the rest. The NUL is added as a string of length 1 because a literal
    // beginning with it would append nothing.
    truncated += std::string(1, '\0') + "junk";
    EXPECT_NE(readError(truncated).find("a NUL byte"), std::string::npos);
}

TEST_F(SceneFileTest, GeneratedScenesLoadWhole) {
    std::string error;
    // "generated" takes the place of a file name at the start of an error. The count below shows
    // that no object was dropped on the way from text to blueprint.
    auto blueprint = readSceneText(generateScene(1000), "generated", Registry::instance(), error);
    ASSERT_TRUE(blueprint) << error;
    EXPECT_EQ(blueprint->objects().size(), 1000u);
}

}  // namespace
}  // namespace bl
