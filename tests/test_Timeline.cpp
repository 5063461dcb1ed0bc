/*
 * Plays one scripted cutscene and checks what its tracks do to the objects they target, then
 * checks the messages that malformed tracks give on loading. The fixture reads the scene text into
 * a blueprint, builds it into a World and looks up the actors by path. Tests move the timeline in
 * two ways: by activating the cutscene and stepping frames, which passes scaled game time, or by
 * seeking to a moment, which poses the targets without a step. The load-error test needs no World,
 * since reading the text already reports the error.
 */
#include "cutscene/Timeline.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneFile.h"
#include "ui/Widgets.h"

namespace bl {
void registerGameClasses(Registry& registry);

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A cutscene of 4 s: the camera slides 10 m along x and turns 90 degrees by 2 s, a car eases
// from one key to the next, a man appears at 1 s, waves, talks and stops, and two lines of text
// follow each other.
const char* const kCutscene = R"({"objects": [
  {"name": "Cut", "active": false,
   "components": [{"class": "Timeline",
     "camera": {"target": "/Cut/Cam", "keys": [
       {"time": 0, "position": [0, 0, 0], "euler": [0, 0, 0]},
       {"time": 2, "position": [10, 0, 0], "euler": [0, 90, 0]}]},
     "moves": [{"target": "/Cut/Car", "easing": "Smooth", "space": "World", "keys": [
       {"time": 1, "position": [0, 0, 0], "euler": [0, 0, 0]},
       {"time": 3, "position": [0, 0, 20], "euler": [0, 0, 0]},
       {"time": 3, "position": [50, 0, 0], "euler": [0, 0, 0]}]}],
     "switches": [{"target": "/Cut/Man", "keys": [
       {"time": 0, "active": false}, {"time": 1, "active": true}]}],
     "subtitle": {"target": "/Cut/Subtitle", "lines": [
       {"time": 0, "text": ""}, {"time": 1, "text": "Hello"}, {"time": 3, "text": "Bye"}]},
     "gestures": [{"target": "/Cut/Man", "keys": [
       {"time": 1, "animation": "wave"}, {"time": 2, "animation": "talk"},
       {"time": 3, "animation": ""}]}]}],
   "children": [{"name": "Cam"}, {"name": "Car"}, {"name": "Man"},
                {"name": "Subtitle", "components": [{"class": "Text", "text": "unset"}]}]}
]})";

// Returns the load error, or an empty string when the text loads. Success is judged by the
// blueprint and not by the error text, so a failure that left no message would also give an empty
// string.
std::string readError(const std::string& text) {
    std::string error;
    auto blueprint = readSceneText(text, "scenes/T.json", Registry::instance(), error);
    return blueprint ? "" : error;
}

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test against the one shared registry, so registering the same classes
        // again in one process has to be harmless.
        registerGameClasses(Registry::instance());
        std::string error;
        blueprint = readSceneText(kCutscene, "scenes/T.json", Registry::instance(), error);
        ASSERT_TRUE(blueprint) << error;
        blueprint->build(world, {});
        // The cutscene starts inactive, so these lookups must find objects in a hidden branch too.
        // The pointers are not owned here; they point into the world and are good only while it
        // keeps those objects.
        cut = world.findByPath("/Cut");
        cam = world.findByPath("/Cut/Cam");
        car = world.findByPath("/Cut/Car");
        man = world.findByPath("/Cut/Man");
        subtitle = world.findByPath("/Cut/Subtitle")->getComponent<Text>();
    }
    // Game time passes by dt x the time scale in each frame.
    void frames(int n, double scale = 1) {
        world.setTimeScale(scale);
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Looks the component up on each call and dereferences it unchecked, so the scene's first
    // object has to keep its Timeline.
    Timeline& timeline() { return *cut->getComponent<Timeline>(); }

    std::shared_ptr<const SceneBlueprint> blueprint;
    World world;
    SceneObject* cut = nullptr;
    SceneObject* cam = nullptr;
    SceneObject* car = nullptr;
    SceneObject* man = nullptr;
    Text* subtitle = nullptr;
};

TEST_F(TimelineTest, SamplesAtAndBetweenKeys) {
    struct Case {
        double seconds;
        float camX, camYaw, carZ, carX;
    };
    // The camera runs evenly over 2 s, so 0.5 s is a quarter of 10 m and of 90 degrees: 2.5 and
    // 22.5. The car's eased stretch runs from 1 s to 3 s and fits 3t² - 2t³: at 1.5 s t is 0.25,
    // which gives 0.15625 of 20 m, or 3.125; at 2.5 s t is 0.75, which gives 0.84375, or 16.875.
    const Case cases[] = {
        {0.0, 0, 0, 0, 0},  // before the car's first key it holds that pose
        {0.5, 2.5, 22.5, 0, 0},
        {1.0, 5, 45, 0, 0},          // at a key exactly
        {1.5, 7.5, 67.5, 3.125, 0},  // eased: a quarter of the way in time is 5/32 of the way
        {2.0, 10, 90, 10, 0},        // the middle of an eased stretch is its middle
        {2.5, 10, 90, 16.875, 0},
        {3.0, 10, 90, 0, 50},  // two keys at one time: a cut to the later one
        {9.0, 10, 90, 0, 50},  // past the last key it holds that pose
    };
    cut->setActive(true);
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // No frame is stepped between the seek and the checks, so seek itself must pose the
        // targets. A step here would move the time on by 1/60 s and spoil the exact values.
        timeline().seek(c.seconds);
        EXPECT_NEAR(cam->position().x, c.camX, 1e-4);
        EXPECT_NEAR(cam->eulerAngles().y, c.camYaw, 1e-3);
        EXPECT_NEAR(car->position().z, c.carZ, 1e-4);
        EXPECT_NEAR(car->position().x, c.carX, 1e-4);
    }
}

TEST_F(TimelineTest, PlaysInGameTimeFromItsActivation) {
    frames(30);  // inactive: nothing plays
    // The scene gives the man no active flag of his own, so he starts switched on. That he is off
    // after the activation below shows that the switch key at 0 s was applied.
    EXPECT_TRUE(man->activeSelf());
    cut->setActive(true);
    // The frame that shows it draws its first moment already.
    EXPECT_EQ(timeline().elapsed(), 0);
    // No frame has been stepped since setActive, so these two results come from the activation
    // itself. The subtitle also changes from the scene's "unset" to the empty first line.
    EXPECT_FALSE(man->activeSelf());
    EXPECT_EQ(subtitle->text(), "");
    frames(30);  // 0.5 s
    EXPECT_NEAR(cam->position().x, 2.5, 1e-3);
    // Frames go on being stepped, but each adds 1/60 s times 0, so two seconds of them leave the
    // time at 0.5 s.
    frames(120, 0);  // a time scale of 0 holds it
    EXPECT_NEAR(timeline().elapsed(), 0.5, 1e-9);
    EXPECT_FALSE(man->activeSelf());
    // The time goes from 0.5 s to about 1.33 s in one step and jumps over the keys at 1 s. Keys
    // must therefore take effect once they are passed, not only when a frame lands on them.
    frames(1, 50);  // 0.833 s of game time in one frame
    EXPECT_NEAR(timeline().elapsed(), 0.5 + 50 * kFrame, 1e-9);
    EXPECT_TRUE(man->activeSelf());
    EXPECT_EQ(subtitle->text(), "Hello");
    // Each of these frames adds 50/60 s, 2.5 s together, which carries the time past 3 s, where
    // the last line starts and the car cuts to x = 50.
    frames(3, 50);  // 3.33 s: past the last line
    EXPECT_EQ(subtitle->text(), "Bye");
    EXPECT_NEAR(car->position().x, 50, 1e-4);
}

TEST_F(TimelineTest, ShownAgainItPlaysFromTheStart) {
    cut->setActive(true);
    frames(200);  // 3.33 s: at the end state
    ASSERT_TRUE(man->activeSelf());
    ASSERT_EQ(subtitle->text(), "Bye");
    // Hiding stops the clock but does not rewind it: the time stays at 200 frames until the next
    // activation sets it to 0. Code that reads elapsed() on a hidden cutscene sees where it
    // stopped.
    cut->setActive(false);
    frames(60);
    EXPECT_FALSE(timeline().playing());
    EXPECT_NEAR(timeline().elapsed(), 200 * kFrame, 1e-9);  // hidden, it stands still
    cut->setActive(true);
    EXPECT_EQ(timeline().elapsed(), 0);
    // Starting again has to undo the end state. The switch and subtitle tracks have keys at 0 s
    // for this, while the car, whose first key is at 1 s, returns to that key's pose.
    EXPECT_FALSE(man->activeSelf());
    EXPECT_EQ(subtitle->text(), "");
    EXPECT_NEAR(cam->position().x, 0, 1e-4);
    EXPECT_NEAR(car->position().x, 0, 1e-4);
    frames(60);
    EXPECT_EQ(subtitle->text(), "Hello");
}

TEST_F(TimelineTest, LocalTracksFollowTheirParent) {
    // The cutscene is moved away from the origin so that the two spaces give different results. At
    // 1 s the camera's key pose is x = 5, which becomes 105 under this parent, while the car's
    // world key stays at 0.
    cut->setPosition({100, 0, 0});
    cut->setActive(true);
    timeline().seek(1);
    EXPECT_NEAR(cam->position().x, 105, 1e-4);  // local: relative to the cutscene
    EXPECT_NEAR(car->position().x, 0, 1e-4);    // world: where the key says
}

TEST_F(TimelineTest, AnActorsGestureIsTheLastKeyBeforeNowAndHowLongItHasRun) {
    struct Case {
        double at;
        std::string_view animation;
        double since;
    };
    const Case cases[] = {
        {0.5, "", 0}, {1.0, "wave", 0}, {1.5, "wave", 0.5}, {2.25, "talk", 0.25}, {3.5, "", 0.5}};
    for (const Case& c : cases) {
        // The cutscene is never activated in this test, so a seek alone is enough for the gesture
        // query to answer.
        timeline().seek(c.at);
        const Gesture g = Timeline::gestureInCutscene(*man);
        EXPECT_EQ(g.animation, c.animation) << c.at;
        // With no animation running, the time since its key is not compared, so the 0.5 in the
        // last case is not checked.
        if (!c.animation.empty()) {
            EXPECT_NEAR(g.since, c.since, 1e-6) << c.at;
        }
    }
    // Nobody else gestures, and nobody outside a cutscene.
    timeline().seek(1.5);
    // The car has a move track but no gesture track. The cutscene's own object carries the
    // Timeline but is not an actor inside it.
    EXPECT_TRUE(Timeline::gestureInCutscene(*car).animation.empty());
    EXPECT_TRUE(Timeline::gestureInCutscene(*cut).animation.empty());
}

TEST(TimelineData, ABrokenTrackIsALoadErrorNamingItsField) {
    // This test does not use the fixture, so it has to register the classes itself before any text
    // is read.
    registerGameClasses(Registry::instance());
    // Head and tail close around the fields of a case to form a whole scene. Level lies outside
    // the cutscene, Cam is inside but has no Text, and Sub is inside with one, so a case picks its
    // kind of bad target by path.
    const std::string head = R"({"objects": [{"name": "Level"}, {"name": "Cut", "components": [
        {"class": "Timeline", )";
    const std::string tail =
        R"(}], "children": [{"name": "Cam"}, {"name": "Sub", "components": [{"class": "Text"}]}]}]})";
    const std::string key0 = R"({"time": 0, "position": [0, 0, 0], "euler": [0, 0, 0]})";
    struct Case {
        std::string fields;
        std::string error;
    };
    // Every expected message starts with this path. It holds the object's name and the component's
    // index, so moving the Timeline in the head text changes all of them.
    const std::string at = "scenes/T.json: /Cut: components[0] Timeline: ";
    const Case cases[] = {
        {R"("camera": {"keys": [)" + key0 + "]}",
         at + "camera.target: a track needs the object it plays on"},
        {R"("camera": {"target": "/Level", "keys": [)" + key0 + "]}",
         at + "camera.target: a track plays only on objects inside its cutscene"},
        {R"("camera": {"target": "/Cut", "keys": [)" + key0 + "]}",
         at + "camera.target: a track plays only on objects inside its cutscene"},
        {R"("camera": {"target": "/Cut/Cam", "keys": []})",
         at + "camera.keys: a track needs at least one key"},
        {R"("moves": [{"target": "/Cut/Cam", "keys": [{"time": 1, "position": [0, 0, 0]}]}])",
         at + "moves[0].keys[0]: a key needs its euler"},
        {R"("moves": [{"target": "/Cut/Cam", "keys": [)" + key0 +
             R"(, {"time": -1, "position": [0, 0, 0], "euler": [0, 0, 0]}]}])",
         at + "moves[0].keys[1].time: a key's time is 0 s or later"},
        {R"("moves": [{"target": "/Cut/Cam", "keys": [{"time": 2, "position": [0, 0, 0], "euler": [0, 0, 0]}, )" +
             key0 + "]}]",
         at + "moves[0].keys[1].time: keys follow one another in time"},
        {R"("moves": [{}])", at + "moves[0].target: a track needs the object it plays on"},
        {R"("switches": [{"target": "/Cut/Cam", "keys": [{"time": 1, "active": true}]}])",
         at + "switches[0].keys[0].time: the first key is at 0 s, so every play starts alike"},
        {R"("subtitle": {"target": "/Cut/Sub", "lines": [{"time": 0}]})",
         at + "subtitle.lines[0]: a key needs its text"},
        {R"("subtitle": {"target": "/Cut/Cam", "lines": [{"time": 0, "text": ""}]})",
         at + "subtitle.target: \"/Cut/Cam\" has no Text"},
        {R"("camera": {"target": "/Cut/Cam", "keys": [{"time": "soon"}]})",
         at + "camera.keys[0].time: expected a number, got text \"soon\""},
        {R"("gestures": [{"target": "/Cut/Cam", "keys": [{"time": 1}]}])",
         at + "gestures[0].keys[0]: a key needs its animation"},
        {R"("gestures": [{"target": "/Level", "keys": [{"time": 1, "animation": "talk"}]}])",
         at + "gestures[0].target: a track plays only on objects inside its cutscene"},
        {R"("gestures": [{"keys": [{"time": 1, "animation": "talk"}]}])",
         at + "gestures[0].target: a track needs the object it plays on"},
        {R"("gestures": [{"target": "/Cut/Cam", "keys": [{"time": 1, "animation": "../../x"}]}])",
         at + "gestures[0].keys[0].animation: \"../../x\" is not the plain name of a clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The whole message is compared, so each case should break one rule only; with two broken,
        // the result would depend on which is checked first.
        EXPECT_EQ(readError(head + c.fields + tail), c.error);
    }
    // The same tracks, well formed, load.
    EXPECT_EQ(
        readError(
            head + R"("camera": {"target": "/Cut/Cam", "keys": [)" + key0 +
            R"(]}, "subtitle": {"target": "/Cut/Sub", "lines": [{"time": 0, "text": "Hi"}]})" +
            tail),
        "");
}

}  // namespace
}  // namespace bl
