#include "ui/UiCanvas.h"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "EngineProbe.h"
#include "ui/Widgets.h"

namespace bl::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A menu panel filling the canvas with a background picture, two buttons side by side on it and
// a label; a kept overlay root drawn over every scene.
class UiCanvasTest : public ::testing::Test {
protected:
    // The journal outlives a test, so it is emptied first. Activation comes last, when the
    // components are in place, and goes through the roots, which take their children with them.
    void SetUp() override {
        Probe::registerOnce();
        journal().clear();
        controller.addComponent<Probe>()->label = "menu";
        panel.addComponent<RectTransform>();
        panel.addComponent<Image>();
        place(play, {0.5f, 0.5f}, {-110, 0}, {200, 100});
        place(quit, {0.5f, 0.5f}, {110, 0}, {200, 100});
        bind(play, 1);
        bind(quit, 2);
        place(label, {0.5f, 0}, {0, 40}, {400, 60});
        label.addComponent<Text>()->setText("Bluelight");
        overlay.setSurvivesSceneChanges();
        for (SceneObject* root : world.roots()) world.activate(*root);
    }

    // Both anchors are one point, given as a fraction of the parent, and the offset leads from
    // there to the rectangle's centre. For Play, half of 1280 is 640, less 110 is 530, less half
    // the width of 200 gives a left edge of 430.
    static void place(SceneObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
        auto* t = o.addComponent<RectTransform>();
        t->anchorMin = t->anchorMax = anchor;
        t->offset = offset;
        t->size = size;
    }
    void bind(SceneObject& o, int argument) {
        o.addComponent<Image>();
        auto* b = o.addComponent<Button>();
        b->target = Ref<SceneObject>(&controller);
        b->targetClass = "Probe";
        b->operation = "ping";
        b->argument = argument;
    }
    // Both buttons cause the same line, so the count covers Play and Quit together and does not
    // tell which was pressed.
    static std::size_t pings() {
        return std::count(journal().begin(), journal().end(), "menu ping");
    }
    std::vector<std::string> drawOrder() {
        std::vector<UiElement> elements;
        world.canvas().elements(elements);
        std::vector<std::string> names;
        for (const UiElement& e : elements) names.push_back(e.object->name());
        return names;
    }
    // A tap as the driver and the window give it: where, down, then up a frame later.
    void tap(float x, float y) {
        world.input().queuePointerPosition(x, y);
        world.input().queuePointerDown();
        world.step(kFrame);
        world.input().queuePointerUp();
        world.step(kFrame);
    }

    // The world has to stay first: members are built in this order and the references below come
    // from it. Overlay is created before Panel, so it is drawn last because it is kept, not
    // because of its age.
    World world;
    SceneObject& overlay = world.createObject("Overlay");
    SceneObject& controller = world.createObject("Controller");
    SceneObject& panel = world.createObject("Panel");
    SceneObject& play = world.createObject("Play", &panel);
    SceneObject& quit = world.createObject("Quit", &panel);
    SceneObject& label = world.createObject("Label", &panel);
};

TEST_F(UiCanvasTest, DrawsInHierarchyOrderWithKeptOverlaysLast) {
    SceneObject& black = world.createObject("BlackScreen", &overlay);
    black.addComponent<RectTransform>();
    black.addComponent<Image>();
    EXPECT_EQ(drawOrder(),
              (std::vector<std::string>{"Panel", "Play", "Quit", "Label", "BlackScreen"}));
    quit.setActive(false);
    label.getComponent<Text>()->setEnabled(false);
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"Panel", "Play", "BlackScreen"}));
}

TEST_F(UiCanvasTest, RectsNestInTheNearestLaidOutAncestor) {
    // Between a laid-out object and its parent, an object without a rectangle passes it through.
    SceneObject& group = world.createObject("Group", &panel);
    SceneObject& icon = world.createObject("Icon", &group);
    // Group has no rectangle, so Icon is laid out in Panel: its centre lies 10 from the corner on
    // each axis and half its size is 10, which puts its corner at 0, 0.
    place(icon, {0, 0}, {10, 10}, {20, 20});
    EXPECT_EQ(world.canvas().rectOf(play), (Rect{430, 310, 200, 100}));
    EXPECT_EQ(world.canvas().rectOf(icon), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(world.canvas().rectOf(group), std::nullopt);
    // A wider window widens the canvas; centred things stay centred.
    world.canvas().setSize(UiCanvas::sizeFor(2560, 1080));
    // The height stays 720 and the width follows the window: 2560 * 720 / 1080 = 1706.67. Play's
    // left edge is then 853.33 - 110 - 100 = 643.33.
    EXPECT_EQ(world.canvas().size(), Vec2(1706.6666f, 720));
    EXPECT_NEAR(world.canvas().rectOf(play)->x, 643.3333f, 1e-3f);
}

TEST_F(UiCanvasTest, TapPressesTheTopmostButtonOnce) {
    tap(540, 360);  // on Play
    tap(740, 360);  // on Quit
    tap(640, 700);  // on the panel's picture: no button
    EXPECT_EQ(pings(), 2u);
    EXPECT_EQ(world.canvas().hit(540, 360), play.getComponent<Button>());
    // A picture drawn over the button shields it.
    SceneObject& cover = world.createObject("Cover", &overlay);
    cover.addComponent<RectTransform>();
    cover.addComponent<Image>();
    world.activate(cover);
    EXPECT_EQ(world.canvas().hit(540, 360), nullptr);
}

TEST_F(UiCanvasTest, PressNeedsDownAndUpOnTheSamePressableButton) {
    struct Case {
        const char* what;
        float downX, upX;
        bool interactable;
        int presses;
    };
    for (const Case& c : {Case{"down on Play, up on Quit", 540, 740, true, 0},
                          Case{"not interactable", 540, 540, false, 0},
                          Case{"down and up on Play", 540, 540, true, 1}}) {
        journal().clear();
        play.getComponent<Button>()->setInteractable(c.interactable);
        world.input().queuePointerPosition(c.downX, 360);
        world.input().queuePointerDown();
        world.step(kFrame);
        std::vector<UiElement> elements;
        world.canvas().elements(elements);
        // Index 0 is the panel's picture and 1 is Play. The look is read after the down and before
        // the up, while the button is held.
        EXPECT_EQ(elements[1].look, c.interactable ? ButtonLook::Pressed : ButtonLook::Disabled)
            << c.what;
        world.input().queuePointerPosition(c.upX, 360);
        world.input().queuePointerUp();
        world.step(kFrame);
        EXPECT_EQ(pings(), static_cast<std::size_t>(c.presses)) << c.what;
    }
}

// A quick second tap lands on what the first one put under the finger; with a person at the
// screen it is nobody's unless it is on the button just pressed.
TEST_F(UiCanvasTest, TapGuardKeepsAQuickSecondTapFromWhatChangedUnderIt) {
    const struct {
        const char* what;
        bool person;
        int framesBetween;  // after the first tap's up
        float secondX;
        int presses;
    } cases[] = {
        {"another button at once", true, 3, 740, 1},
        {"another button a moment later", true, 30, 740, 2},
        {"the same button at once", true, 3, 540, 2},
        {"a script's taps", false, 0, 740, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        journal().clear();
        AdOverlay::setPlayerPresent(c.person);
        for (int i = 0; i < 40; ++i) world.step(kFrame);  // the last case's press long past
        tap(540, 360);
        for (int i = 0; i < c.framesBetween; ++i) world.step(kFrame);
        tap(c.secondX, 360);
        EXPECT_EQ(pings(), static_cast<std::size_t>(c.presses));
    }
    AdOverlay::setPlayerPresent(false);
}

// A button that appears under a finger already down does not take that finger's lift.
TEST_F(UiCanvasTest, AButtonAppearingUnderAHeldFingerIgnoresIt) {
    play.setActive(false);
    world.input().queuePointerPosition(540, 360);
    world.input().queuePointerDown();
    world.step(kFrame);
    play.setActive(true);
    world.step(kFrame);
    world.input().queuePointerUp();
    world.step(kFrame);
    EXPECT_EQ(pings(), 0u);
    tap(540, 360);  // the next tap is the player's own
    EXPECT_EQ(pings(), 1u);
}

TEST_F(UiCanvasTest, AKeyPressesTheTopmostButtonThatNamesIt) {
    play.getComponent<Button>()->key = "Return";
    quit.getComponent<Button>()->key = "Return";
    auto press = [&](const char* key) {
        world.input().queueKey(key, true);
        world.step(kFrame);
        world.input().queueKey(key, false);
        world.step(kFrame);
    };
    // Both buttons name Return, yet one press gives one ping; Space is named by neither.
    press("Return");
    press("Space");
    EXPECT_EQ(pings(), 1u);
    // Quit, drawn after Play, takes the key even when it cannot be pressed.
    quit.getComponent<Button>()->setInteractable(false);
    press("Return");
    EXPECT_EQ(pings(), 1u);
    quit.setActive(false);
    press("Return");
    EXPECT_EQ(pings(), 2u);
}

TEST_F(UiCanvasTest, AButtonHiddenByDrawingTakesNoTapOrKey) {
    // A HUD steps aside for a cutscene by switching off what it draws; its objects stay active.
    auto* button = play.getComponent<Button>();
    button->key = "Q";
    auto* picture = play.getComponent<Image>();
    auto* caption = play.addComponent<Text>();
    struct Case {
        const char* what;
        bool picture, caption;
        std::size_t presses;  // by a tap and by the key
    };
    for (const Case& c :
         {Case{"drawn", true, true, 2}, Case{"only its caption drawn", false, true, 2},
          Case{"neither drawn", false, false, 0}}) {
        journal().clear();
        picture->setEnabled(c.picture);
        caption->setEnabled(c.caption);
        tap(540, 360);
        world.input().queueKey("Q", true);
        world.step(kFrame);
        world.input().queueKey("Q", false);
        world.step(kFrame);
        EXPECT_EQ(pings(), c.presses) << c.what;
        // Hidden, it shields nothing: the panel's picture beneath takes the point.
        EXPECT_EQ(world.canvas().hit(540, 360), c.presses ? button : nullptr) << c.what;
    }
    // The rules (and the driver's press) still reach it.
    EXPECT_TRUE(button->canPress());
}

TEST(UiCanvasShape, IsSevenHundredTwentyHighAndAsWideAsTheWindow) {
    struct Case {
        int w, h;
        Vec2 canvas;
    };
    const Case cases[] = {
        {1280, 720, {1280, 720}},
        {1920, 1080, {1280, 720}},
        {2340, 1080, {1560, 720}},
        {2048, 1536, {960, 720}},
        {1334, 750, {1280.64f, 720}},
        {720, 1280, {720, 1280}},  // held upright: the shorter side is still 720
    };
    for (const Case& c : cases) {
        const Vec2 size = UiCanvas::sizeFor(c.w, c.h);
        EXPECT_NEAR(size.x, c.canvas.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(size.y, c.canvas.y, 1e-3f) << c.w << "x" << c.h;
    }
}

TEST_F(UiCanvasTest, AnchorsMeasureFromTheSafeAreaAndBackdropsReachTheEdges) {
    // A 19.5:9 phone with a notch on the left and a gesture bar: 132 and 63 window points.
    world.canvas().setSize(UiCanvas::sizeFor(2340, 1080));
    world.canvas().setSafeInsetsInPixels({132, 0, 132, 63}, 2340, 1080);
    EXPECT_EQ(world.canvas().safeRect(), (Rect{88, 0, 1384, 678}));
    SceneObject& corner = world.createObject("Corner");
    auto* t = corner.addComponent<RectTransform>();
    t->anchorMin = t->anchorMax = t->pivot = {1, 1};
    t->offset = {-24, -24};
    t->size = {100, 100};
    // The lower right corner of the safe area, not of the screen.
    EXPECT_EQ(world.canvas().rectOf(corner), (Rect{1348, 554, 100, 100}));
    // The panel stretches across the canvas: its backdrop covers the notch; its centred buttons
    // are centred in the safe part of it.
    EXPECT_EQ(world.canvas().rectOf(panel), (Rect{0, 0, 1560, 720}));
    EXPECT_EQ(world.canvas().rectOf(play), (Rect{570, 289, 200, 100}));
    // A strip across the top: the whole width, and the safe area's top.
    t->anchorMin = {0, 0};
    t->anchorMax = {1, 0};
    t->pivot = {0.5f, 0};
    t->offset = {0, 0};
    t->size = {0, 60};
    EXPECT_EQ(world.canvas().rectOf(corner), (Rect{0, 0, 1560, 60}));
}

TEST_F(UiCanvasTest, SafeInsetsThatMakeNoSenseAreNotBelieved) {
    struct Case {
        SafeInsets insets;
        Rect safe;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{-10, -10, -10, -10}, {0, 0, 1280, 720}},
        {{nan, inf, -inf, nan}, {0, 0, 1280, 720}},
        // More than half of a side covered: scaled down to leave half.
        {{1000, 0, 1000, 0}, {320, 0, 640, 720}},
        {{0, 900, 0, 0}, {0, 360, 1280, 360}},
    };
    for (const Case& c : cases) {
        world.canvas().setSafeInsets(c.insets);
        EXPECT_EQ(world.canvas().safeRect(), c.safe);
    }
}

TEST_F(UiCanvasTest, AButtonGoingDownWherePointerWasNeverPlacedHitsNothing) {
    world.input().queuePointerDown();
    world.step(kFrame);
    world.input().queuePointerUp();
    world.step(kFrame);
    EXPECT_EQ(pings(), 0u);
}

}  // namespace
}  // namespace bl::test
