#pragma once

#include <SDL.h>

namespace bl {

class World;

// Turns the window's events into the world's input: keys by their SDL names, the mouse as the
// primary pointer in canvas points, fingers, and the window going out of sight and back as
// the app's background and return.
class EventTranslator {
public:
    // What the window itself must do about an event.
    enum class Action { None, Quit, ToggleFullscreen };

    // `windowWidth` x `windowHeight`: the window's size in points (the mouse's units).
    Action translate(const SDL_Event& event, World& world, int windowWidth, int windowHeight);

    // A window point as a canvas point: the canvas is scaled by the window's shorter side
    // from its top left (UiCanvas).
    static void toCanvas(float x, float y, int windowWidth, int windowHeight, float& cx, float& cy);

private:
    bool background_ = false;
};

}  // namespace bl
