// bluelight in a browser tab: the drawn game of the desktop (its window is the page's canvas,
// WebGL 2), stepped once per browser frame on real time. Its preferences live in the page's
// IndexedDB store (mounted by the page's script before main), its data in the packed data.
// Where WebGL 2 cannot be had, the page shows the game's lines instead, and touches, the mouse
// and keys reach the game's input queue from the page's own handlers. Its sound is the
// desktop's mixer on the browser's audio context, heard from the first tap; the device's lean
// reaches the input queue from the browser's orientation events.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include <SDL.h>

#include "assembly/GameApp.h"
#include "assembly/HeadlessServices.h"
#include "assembly/Transcript.h"
#include "engine/DeviceTilt.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "frontend/EventTranslator.h"
#include "frontend/Frontend.h"
#include "frontend/GameWindow.h"
#include "prefs/PreferenceStore.h"
#include "prefs/UserPaths.h"
#include "render/SpritePictures.h"

namespace {

// A frame longer than this (a tab that was hidden, a debugger pause) counts as this long, so
// the game does not jump ahead by minutes at once.
constexpr double kLongestFrame = 0.25;

// The address goes to the browser as a string, never as script text; the new tab cannot reach
// back into the page.
EM_JS(void, openInNewTab, (const char* address),
      { window.open(UTF8ToString(address), '_blank', 'noopener'); });

// The device as a page sees it: the browser's network state, links in a new tab; a quit is
// the driver's, which the frame turns into a return to the main menu.
class PageServices final : public bl::AppServices {
public:
    explicit PageServices(bl::HeadlessServices& driver) : driver_(driver) {}

    bool networkReachable() const override {
        return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
    }
    void openUrl(const std::string& address) override {
        driver_.openUrl(address);  // the [url] line
        // The game has already refused any other scheme; market: means nothing to a browser.
        if (address.rfind("https:", 0) != 0 && address.rfind("http:", 0) != 0) {
            bl::Log::info("a page cannot open " + address);
            return;
        }
        openInNewTab(address.c_str());
    }
    void quit() override { driver_.quit(); }

private:
    bl::HeadlessServices& driver_;
};

struct Page {
    bl::Transcript transcript{std::cout};
    std::unique_ptr<bl::GameApp> app;
    std::unique_ptr<PageServices> services;
    std::unique_ptr<bl::GameWindow> window;  // the drawn game; none: the page's placeholder
    bl::EventTranslator events;
    double lastFrameMs = 0;
    bool drawn = false;
    long primaryTouch = -1;  // the finger that is the primary pointer, or -1
    double cssWidth = 1280, cssHeight = 720;
    bool soundsMade = false;
    bool tiltSeen = false;
};
Page* page = nullptr;

// The canvas element's CSS pixels to canvas units (the UI's 1280 x 720 reference, widened
// along the longer side).
float toUnits(double cssPixels) {
    const float scale =
        bl::UiCanvas::scaleFor(static_cast<int>(page->cssWidth), static_cast<int>(page->cssHeight));
    return scale > 0 ? static_cast<float>(cssPixels) / scale : 0.0f;
}

bl::Input& input() {
    return page->app->world()->input();
}

// Every finger is a finger of the input; the first one down is also the primary pointer, as
// the mouse is (driving controls take fingers, buttons the pointer).
EM_BOOL touched(int type, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        const float x = toUnits(t.targetX), y = toUnits(t.targetY);
        const auto finger = static_cast<int32_t>(t.identifier);
        const bool primary = t.identifier == page->primaryTouch;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                input().queue({bl::InputEvent::Kind::TouchDown, finger, x, y, {}});
                if (page->primaryTouch < 0) {
                    page->primaryTouch = t.identifier;
                    input().queuePointerPosition(x, y);
                    input().queuePointerDown();
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                input().queue({bl::InputEvent::Kind::TouchMove, finger, x, y, {}});
                if (primary) input().queuePointerPosition(x, y);
                break;
            default:  // end and cancel
                input().queue({bl::InputEvent::Kind::TouchUp, finger, x, y, {}});
                if (primary) {
                    input().queuePointerPosition(x, y);
                    input().queuePointerUp();
                    page->primaryTouch = -1;
                }
                break;
        }
    }
    return EM_TRUE;  // no mouse events made up from the touches as well
}

EM_BOOL moused(int type, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    input().queuePointerPosition(toUnits(event->targetX), toUnits(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input().queuePointerDown();
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) input().queuePointerUp();
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        input().queuePointerMove(toUnits(event->movementX), -toUnits(event->movementY));
    return EM_TRUE;
}

// The keys the game knows, by their SDL names, from the browser's key codes.
std::string keyName(const char* code) {
    static const std::pair<const char*, const char*> named[] = {
        {"ArrowUp", "Up"},       {"ArrowDown", "Down"},      {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"}, {"Space", "Space"},         {"Escape", "Escape"},
        {"Enter", "Return"},     {"Backspace", "Backspace"}, {"Tab", "Tab"},
    };
    for (const auto& [dom, sdl] : named)
        if (std::strcmp(code, dom) == 0) return sdl;
    // "KeyW" is W, "Digit1" is 1.
    if (std::strncmp(code, "Key", 3) == 0 && std::strlen(code) == 4) return code + 3;
    if (std::strncmp(code, "Digit", 5) == 0 && std::strlen(code) == 6) return code + 5;
    return {};
}

EM_BOOL keyed(int type, const EmscriptenKeyboardEvent* event, void*) {
    const std::string name = keyName(event->code);
    if (name.empty() || event->repeat) return name.empty() ? EM_FALSE : EM_TRUE;
    input().queueKey(name, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;  // the page does not scroll on the arrows and space
}

// The device's lean, for the screen as it is turned now (Input::tilt). The browser sends
// orientations only once the page may have them (iOS asks at the first tap: page.js).
EM_BOOL oriented(int, const EmscriptenDeviceOrientationEvent* event, void*) {
    // A browser without the sensor sends one event of empty angles, which arrive here as
    // zeros; a real sensor's readings are never all exactly 0.
    if (event->alpha == 0 && event->beta == 0 && event->gamma == 0) return EM_FALSE;
    const int screenAngle = EM_ASM_INT(
        { return screen.orientation ? screen.orientation.angle : (window.orientation || 0); });
    input().queueTilt(bl::DeviceTilt::leftRight(event->beta, event->gamma, screenAngle));
    return EM_FALSE;
}

// Once, when the game first sees a lean (the page's end-to-end test waits for this line).
void reportFirstTilt() {
    if (page->tiltSeen || !input().tiltReported()) return;
    page->tiltSeen = true;
    std::cout << "[page] the game leans with the device: " << std::lround(input().tilt())
              << " degrees\n";
}

// The sounds are made (a tenth of a second) once the first frame is on screen, as on the
// desktop; the time they take is no frame's game time. They play from the player's first tap,
// which lets the browser start the sound (page.js).
void makeSoundsOnce() {
    if (page->soundsMade || !page->drawn) return;
    page->soundsMade = true;
    if (!page->window) return;
    page->window->loadSounds();
    page->lastFrameMs = emscripten_get_now();
}

// The canvas follows the window (index.html sizes it); the UI follows the canvas.
void fitCanvas() {
    emscripten_get_element_css_size("#canvas", &page->cssWidth, &page->cssHeight);
    page->app->world()->canvas().setSize(
        bl::UiCanvas::sizeFor(static_cast<int>(page->cssWidth), static_cast<int>(page->cssHeight)));
}

void frame() {
    makeSoundsOnce();
    fitCanvas();
    if (page->window) {
        // The same events as the desktop's, from SDL's browser backend.
        SDL_Event event;
        const int w = static_cast<int>(page->cssWidth), h = static_cast<int>(page->cssHeight);
        while (SDL_PollEvent(&event)) page->events.translate(event, *page->app->world(), w, h);
    }
    const double nowMs = emscripten_get_now();
    const double dt = std::clamp((nowMs - page->lastFrameMs) / 1000.0, 0.0, kLongestFrame);
    page->lastFrameMs = nowMs;
    bl::GameApp& app = *page->app;
    app.world()->step(dt);
    reportFirstTilt();
    if (page->window) {
        page->window->hear(*app.world());
        page->window->show();
    }
    // A page cannot close itself: quitting goes back to the main menu's start instead.
    if (app.services().quitRequested()) {
        bl::Log::info("a page cannot quit; back to the main menu");
        app.services().clearQuit();
        app.restart("Mainmenu");
    }
    page->transcript.flush();
    if (!page->drawn) {
        page->drawn = true;
        emscripten_run_script("if (Module.onFirstFrame) Module.onFirstFrame();");
    }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    // A hidden tab is the app going to the background; showing it again is the return.
    page->app->world()->queueAppPause(event->hidden != 0);
    if (event->hidden) page->app->store().flush();
    return EM_FALSE;
}

}  // namespace

int main() {
    page = new Page;  // lives as long as the page
    page->app = std::make_unique<bl::GameApp>(
        bl::GameApp::Options{"/data", bl::UserPaths::preferencesFile(), 1}, page->transcript);
    page->services = std::make_unique<PageServices>(page->app->services());
    bl::AppServices::setCurrent(page->services.get());
    // What the page kept from earlier visits (its end-to-end test reads this line).
    std::cout << "[page] preferences: " << page->app->store().entries().size()
              << " values kept from earlier visits\n";
    // A person at the screen, as at the desktop: the test ads and the consent form are drawn
    // over the game and wait for taps on their buttons.
    bl::seatAudience(*page->app, false);
    // The drawn game, as on the desktop: the window is the page's canvas, drawn once it is open.
    page->app->setWorldHook([](bl::World& world) {
        world.setDrawHook([&world] {
            if (page->window) page->window->draw(world);
        });
    });
    page->app->boot(bl::GameApp::kLaunchScene);
    // Making the WebGL context waits for the browser's GPU to start, which takes a good part
    // of a cold start: the first screen's sprites are rasterised before, in that time.
    bl::SpritePictures firstScreen;
    fitCanvas();
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    firstScreen.prepare(*page->app->world(), "/data", width, height);
    bl::GameWindow::Options options;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.resizable = true;
    options.dataDir = "/data";
    std::string error;
    page->window = bl::GameWindow::open(options, error);
    if (page->window) {
        page->window->renderer().adopt(std::move(firstScreen));
    } else {
        bl::Log::error("page: no WebGL 2 (" + error + "); the page shows the game's lines");
        emscripten_run_script("Module.placeholder = true;");
    }
    page->lastFrameMs = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, oriented);
    // Without the window SDL takes no input: the page feeds the game's input queue itself.
    if (!page->window) {
        emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, touched);
        emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, touched);
        emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, touched);
        emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, touched);
        emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, moused);
        emscripten_set_mouseup_callback("#canvas", nullptr, EM_FALSE, moused);
        emscripten_set_mousemove_callback("#canvas", nullptr, EM_FALSE, moused);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, keyed);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, keyed);
    }
    // Zero: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
