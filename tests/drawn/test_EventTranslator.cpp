/*
 * Feeds hand-made SDL events to an EventTranslator and checks both results: the Action returned to
 * the caller, and the input or pause state passed to the World, which is read after a step. No
 * window is opened, since its size is an argument of each call.
 */
#include "frontend/EventTranslator.h"

#include <gtest/gtest.h>

#include "engine/World.h"

namespace bl {
namespace {

// The event starts zeroed, so fields not set here read as 0 rather than as leftover memory.
SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

TEST(EventTranslator, KeysGoByTheirNamesAndF11IsTheWindowsOwn) {
    World world;
    EventTranslator t;
    EXPECT_EQ(t.translate(key(SDLK_UP, true), world, 1280, 720), EventTranslator::Action::None);
    t.translate(key(SDLK_UP, true, true), world, 1280, 720);  // a held key's repeats are not new
    t.translate(key(SDLK_SPACE, true), world, 1280, 720);
    EXPECT_EQ(t.translate(key(SDLK_F11, true), world, 1280, 720),
              EventTranslator::Action::ToggleFullscreen);
    world.step(1.0 / 60);
    EXPECT_TRUE(world.input().keyWentDown("Up"));
    EXPECT_TRUE(world.input().keyHeld("Space"));
    EXPECT_FALSE(world.input().keyHeld("F11"));
}

TEST(EventTranslator, TheMouseIsThePrimaryPointerInCanvasUnits) {
    World world;
    EventTranslator t;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 960;  // a 1920 x 1080 window: 1.5 pixels a canvas unit
    down.button.y = 540;
    t.translate(down, world, 1920, 1080);
    world.step(1.0 / 60);
    EXPECT_TRUE(world.input().pointerWentDown());
    // The scale is 1920 / 1280 = 1.5, so 960 / 1.5 = 640 and 540 / 1.5 = 360: the window's middle
    // is the canvas's middle.
    EXPECT_FLOAT_EQ(world.input().pointerX(), 640);
    EXPECT_FLOAT_EQ(world.input().pointerY(), 360);
    float x = 0, y = 0;
    // Height gives 1080 / 720 = 1.5 where width would give 2560 / 1280 = 2. No side margin is
    // subtracted, so canvas x counts from the window's left edge.
    EventTranslator::toCanvas(100, 100, 2560, 1080, x, y);  // wider than 16:9: scaled by height
    EXPECT_FLOAT_EQ(x, 100 / 1.5f);
    EXPECT_FLOAT_EQ(y, 100 / 1.5f);
}

TEST(EventTranslator, HidingTheWindowIsOneTripToTheBackground) {
    World world;
    EventTranslator t;
    std::vector<bool> pauses;
    world.addAppPauseHook([&](bool paused) { pauses.push_back(paused); });
    t.translate(window(SDL_WINDOWEVENT_MINIMIZED), world, 1280, 720);
    t.translate(window(SDL_WINDOWEVENT_HIDDEN), world, 1280, 720);
    world.step(1.0 / 60);
    t.translate(window(SDL_WINDOWEVENT_SHOWN), world, 1280, 720);
    t.translate(window(SDL_WINDOWEVENT_RESTORED), world, 1280, 720);
    world.step(1.0 / 60);
    // Four window events make two hook calls: minimized and hidden together are one pause, shown
    // and restored together one resume.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(t.translate(quit, world, 1280, 720), EventTranslator::Action::Quit);
}

}  // namespace
}  // namespace bl
