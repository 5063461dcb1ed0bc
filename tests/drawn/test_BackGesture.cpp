/*
 * Checks BackGesture on a small level screen built in a real World, where a pause button and a
 * resume button share the Escape key and call a level component's operations by name. Each test
 * asks for a press, steps the world one frame, and only then reads the outcome from the panel's
 * active flag and the level's own flag.
 */
#include "frontend/BackGesture.h"

#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "engine/World.h"
#include "ui/Widgets.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A level's controller as its buttons see it: pause shows the pause panel, resume hides it.
class PausingLevel : public Component {
public:
    SceneObject* panel = nullptr;
    void pause() { panel->setActive(true); }
    void resume() { panel->setActive(false); }
    void leave() { left = true; }
    bool left = false;

    // The registry is one instance for the whole process, while a LevelScreen is built for each
    // test and case. The static flag lets the first screen add the class and the later ones skip
    // it.
    static void registerOnce() {
        static bool done = false;
        if (done) return;
        done = true;
        Registry::instance()
            .addClass<PausingLevel>("PausingLevel")
            .op("pause", &PausingLevel::pause)
            .op("resume", &PausingLevel::resume)
            .op("leave", &PausingLevel::leave);
    }
};

// The level's HUD with its pause button, and the pause panel over it whose resume button
// takes Escape too.
struct LevelScreen {
    LevelScreen() {
        PausingLevel::registerOnce();
        level = controller.addComponent<PausingLevel>();
        level->panel = &panel;
        pauseButton = button(pauseObject, "pause", {24, 24});
        button(resumeObject, "resume", {640, 360});
        panel.addComponent<RectTransform>();
        // Activation waits until the components are attached and wired. Hiding the panel
        // afterwards starts the screen as a playing level, with the resume button out of play.
        for (SceneObject* root : world.roots()) world.activate(*root);
        panel.setActive(false);
    }
    Button* button(SceneObject& o, const char* operation, Vec2 offset) {
        auto* t = o.addComponent<RectTransform>();
        t->anchorMin = t->anchorMax = {0, 0};
        t->offset = offset;
        t->size = {100, 100};
        o.addComponent<Image>();
        auto* b = o.addComponent<Button>();
        b->target = Ref<SceneObject>(&controller);
        // The class and operation are plain strings, so they must match the names given in
        // registerOnce.
        b->targetClass = "PausingLevel";
        b->operation = operation;
        b->key = "Escape";
        return b;
    }
    bool paused() const { return panel.activeSelf(); }

    // Members initialise in the order declared: the world must come before the objects it creates,
    // and each parent before its child.
    World world;
    SceneObject& controller = world.createObject("LevelController");
    SceneObject& hud = world.createObject("Hud");
    SceneObject& pauseObject = world.createObject("PauseButton", &hud);
    SceneObject& panel = world.createObject("PausePanel");
    SceneObject& resumeObject = world.createObject("Resume", &panel);
    PausingLevel* level = nullptr;
    Button* pauseButton = nullptr;
};

TEST(BackGestureTest, PausesAPlayingLevelAsEscapeDoesAndNothingElse) {
    LevelScreen s;
    World& world = s.world;
    EXPECT_TRUE(BackGesture::pauses(world));
    EXPECT_TRUE(BackGesture::press(world));
    world.step(kFrame);
    EXPECT_TRUE(s.paused());
    // Paused, Escape would resume: a back leaves the pause as it is.
    EXPECT_FALSE(BackGesture::pauses(world));
    EXPECT_FALSE(BackGesture::press(world));
    world.step(kFrame);
    EXPECT_TRUE(s.paused());
    EXPECT_FALSE(world.input().keyHeld("Escape"));
}

TEST(BackGestureTest, DoesNothingWhereEscapeWouldNotPause) {
    const struct {
        const char* what;
        void (*set)(LevelScreen&);
    } cases[] = {
        {"the pause button cannot be pressed",
         [](LevelScreen& t) { t.pauseButton->setInteractable(false); }},
        {"the pause button is hidden", [](LevelScreen& t) { t.hud.setActive(false); }},
        {"Escape means another button", [](LevelScreen& t) { t.pauseButton->operation = "leave"; }},
        {"no button takes Escape", [](LevelScreen& t) { t.pauseButton->key = "P"; }},
    };
    // Every case gets a fresh screen and changes it after activation. In the last one the resume
    // button still has Escape as its key, but its panel is hidden, so it must not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScreen s;
        c.set(s);
        EXPECT_FALSE(BackGesture::press(s.world));
        s.world.step(kFrame);
        EXPECT_FALSE(s.paused());
        // Matters for the case whose operation is "leave": a press sent without looking at what
        // Escape would do could set this flag.
        EXPECT_FALSE(s.level->left);
    }
}

}  // namespace
}  // namespace bl
