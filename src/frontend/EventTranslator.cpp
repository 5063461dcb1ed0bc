/*
 * Sorts one SDL event at a time: keys, left button, motion and fingers go into the world's input
 * queue, a change of visibility becomes an app pause or return, and what the window must do comes
 * back as an Action. Positions are queued as canvas points. One translator has to see all of a
 * window's events, because it remembers between calls whether the app is in the background.
 */
#include "frontend/EventTranslator.h"

#include "engine/World.h"
#include "ui/UiCanvas.h"

namespace bl {

namespace {

// The pointer axes move as a mouse's do in the engines the game was written for: a tenth of
// the movement in points, up positive.
constexpr float kAxisPerPoint = 0.1f;

}  // namespace

void EventTranslator::toCanvas(float x, float y, int windowWidth, int windowHeight, float& cx,
                               float& cy) {
    float scale = UiCanvas::scaleFor(windowWidth, windowHeight);
    // Written as a negation so that NaN is caught as well as zero; the point then passes
    // unchanged. With a scale of 1.5, (300, 150) becomes (200, 100).
    if (!(scale > 0)) scale = 1;
    cx = x / scale;
    cy = y / scale;
}

EventTranslator::Action EventTranslator::translate(const SDL_Event& event, World& world,
                                                   int windowWidth, int windowHeight) {
    Input& input = world.input();
    float cx = 0, cy = 0;
    switch (event.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped before the F11 test, so holding F11 toggles once and a held
            // key queues a single press.
            if (event.key.repeat) return Action::None;
            bool down = event.type == SDL_KEYDOWN;
            if (down && event.key.keysym.sym == SDLK_F11) return Action::ToggleFullscreen;
            input.queueKey(SDL_GetKeyName(event.key.keysym.sym), down);
            return Action::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return Action::None;
            toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                     windowWidth, windowHeight, cx, cy);
            // Queued ahead of the press or release, so that the button acts where this event
            // happened.
            input.queuePointerPosition(cx, cy);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input.queuePointerDown();
            else
                input.queuePointerUp();
            return Action::None;
        case SDL_MOUSEMOTION:
            toCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                     windowWidth, windowHeight, cx, cy);
            input.queuePointerPosition(cx, cy);
            // Movement stays in window points, without the canvas scale, and y is negated because
            // SDL counts downwards: xrel 20 and yrel -10 give 2 and 1.
            input.queuePointerMove(static_cast<float>(event.motion.xrel) * kAxisPerPoint,
                                   -static_cast<float>(event.motion.yrel) * kAxisPerPoint);
            return Action::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come in 0..1 of the window.
            toCanvas(event.tfinger.x * static_cast<float>(windowWidth),
                     event.tfinger.y * static_cast<float>(windowHeight), windowWidth, windowHeight,
                     cx, cy);
            InputEvent e;
            e.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                     : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                  : InputEvent::Kind::TouchMove;
            // The 64-bit id is cut to its low 31 bits, which fit an int32_t and are never
            // negative: 0x100000005 becomes 5.
            e.finger = static_cast<int32_t>(event.tfinger.fingerId & 0x7fffffff);
            e.x = cx;
            e.y = cy;
            input.queue(std::move(e));
            return Action::None;
        }
        case SDL_WINDOWEVENT: {
            bool hidden = event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                          event.window.event == SDL_WINDOWEVENT_HIDDEN;
            bool back = event.window.event == SDL_WINDOWEVENT_RESTORED ||
                        event.window.event == SDL_WINDOWEVENT_SHOWN;
            // Minimised then hidden is one trip to the background, not two.
            if (hidden && !background_) {
                background_ = true;
                world.queueAppPause(true);
            } else if (back && background_) {
                // A return counts only after a trip away, so a SHOWN event while already in front
                // queues nothing.
                background_ = false;
                world.queueAppPause(false);
            }
            return Action::None;
        }
        default:
            return Action::None;
    }
}

}  // namespace bl
