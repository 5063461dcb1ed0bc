// bluelight in a browser tab: the drawn game of the desktop (its window is the page's canvas,
// WebGL 2), stepped once per browser frame on real time. Its preferences live in the page's
// IndexedDB store (mounted by the page's script before main), its data in the packed data.
// Where WebGL 2 cannot be had, the page says so over everything and the game does not run. Its
// sound is the desktop's mixer on the browser's audio context, heard from the first tap; the
// device's lean reaches the input queue from the browser's orientation events. The 3D view is
// drawn at a share of the canvas that holds the frame rate (the UI always at the device's full
// pixels), and the browser's back gesture in a level pauses it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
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
#include "frontend/BackGesture.h"
#include "frontend/EventTranslator.h"
#include "frontend/Frontend.h"
#include "frontend/GameWindow.h"
#include "frontend/PageBackground.h"
#include "frontend/QualityPreference.h"
#include "frontend/ViewScalePolicy.h"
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
    std::unique_ptr<bl::GameWindow> window;  // the drawn game
    bl::EventTranslator events;
    bl::PageBackground background;
    double lastFrameMs = 0;
    bool drawn = false;
    double cssWidth = 1280, cssHeight = 720;
    bool soundsMade = false;
    bool tiltSeen = false;
    bl::QualityPreference quality;  // the player's choice in the settings
    bool timingQuality = false;     // the page is choosing the quality from frame times
    bl::ViewScalePolicy viewScale;
    float shownScale = -1;
    int shownQuality = -1;
    bool backPauses = false;  // what the page was last told
};
Page* page = nullptr;

bl::Input& input() {
    return page->app->world()->input();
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
    page->window->loadSounds();
    page->lastFrameMs = emscripten_get_now();
}

// The device's safe area in CSS pixels, as the page measures it from the browser's
// env(safe-area-inset-*) (index.html): 0 where there is none.
// clang-format off
EM_JS(double, pageSafeInset, (int side), {
    var insets = Module.safeInsets;
    return insets && isFinite(insets[side]) ? Math.max(0, insets[side]) : 0;
});
// clang-format on
bl::SafeInsets pageSafeInsets() {
    const auto inset = [](int side) { return static_cast<float>(pageSafeInset(side)); };
    return {inset(0), inset(1), inset(2), inset(3)};
}

// The canvas follows the window (index.html sizes it); the UI follows the canvas.
void fitCanvas() {
    emscripten_get_element_css_size("#canvas", &page->cssWidth, &page->cssHeight);
    const int width = static_cast<int>(page->cssWidth), height = static_cast<int>(page->cssHeight);
    bl::UiCanvas& canvas = page->app->world()->canvas();
    canvas.setSize(bl::UiCanvas::sizeFor(width, height));
    canvas.setSafeInsetsInPixels(pageSafeInsets(), width, height);
}

// Away, the page's sound stops; back, it goes on (the page has had its first tap by then, or
// the sound was never started).
// The formatter would split the script's operators.
// clang-format off
EM_JS(void, soundAway, (bool away), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && away) context.suspend().catch(function() {});
    if (context && !away && context.state === 'suspended') context.resume().catch(function() {});
    console.log('[page] ' + (away ? 'paused' : 'resumed'));
});
// clang-format on

// The app goes to the background and comes back as the page's background changes; away,
// the store is written out and the sound stops.
void backgroundChanged(bl::PageBackground::Change change) {
    using Change = bl::PageBackground::Change;
    if (change == Change::None) return;
    const bool away = change == Change::WentAway;
    page->app->world()->queueAppPause(away);
    if (away) page->app->store().flush();
    soundAway(away);
}

// The quality the player chose in the settings, read every frame so that a change shows at
// once; automatic (the default), the page chooses it from the time the first frames of the
// whole canvas take, and says so once it has.
void followQuality() {
    bl::Renderer& renderer = page->window->renderer();
    // The timing ends in a frame's drawing: since the last frame, the page has chosen.
    const bool chosen = page->timingQuality && !renderer.choosingQuality();
    page->quality.follow(page->app->store(), renderer);
    page->timingQuality = renderer.choosingQuality();
    if (!chosen) return;
    const char* names[] = {"low", "medium", "high"};
    std::cout << "[page] quality " << names[static_cast<int>(renderer.quality())]
              << " for this device\n";
}

// The 3D view's share of the canvas, from the time the last frame took, once the quality is
// chosen (which times frames of the whole canvas); the page's script and its speed test read
// both.
// clang-format off
EM_JS(void, showViewScale, (double scale, int quality), {
    Module.viewScale = scale;
    Module.viewQuality = ['low', 'medium', 'high'][quality];
});
// clang-format on
void followFrameRate(double frameSeconds) {
    bl::Renderer& renderer = page->window->renderer();
    if (renderer.choosingQuality()) return;
    int width = 0, height = 0;
    page->window->window().drawableSize(width, height);
    renderer.setViewScale(page->viewScale.frame(frameSeconds, width, height));
    const int quality = static_cast<int>(renderer.quality());
    if (renderer.viewScale() == page->shownScale && quality == page->shownQuality) return;
    page->shownScale = renderer.viewScale();
    page->shownQuality = quality;
    showViewScale(page->shownScale, quality);
}

// The browser's back gesture: the page's script has taken it (popstate) and asks the game to
// pause where it would pause for Escape. The script keeps a history entry of its own while a
// back would pause, so that the first back never leaves the page.
// clang-format off
EM_JS(int, takeBackAsked, (), {
    var asked = Module.backAsked ? 1 : 0;
    Module.backAsked = false;
    return asked;
});
EM_JS(void, tellBackPauses, (bool pauses), {
    if (Module.onBackPauses) Module.onBackPauses(pauses);
});
// clang-format on
void answerBack() {
    bl::World& world = *page->app->world();
    const bool inLevel = world.sceneName() == "Gameplay";
    if (takeBackAsked() != 0) {
        const bool paused = inLevel && bl::BackGesture::press(world);
        std::cout << (paused ? "[page] back: paused\n" : "[page] back: nothing to pause\n");
    }
    const bool pauses = inLevel && bl::BackGesture::pauses(world);
    if (pauses == page->backPauses) return;
    page->backPauses = pauses;
    tellBackPauses(pauses);
}

void frame() {
    makeSoundsOnce();
    fitCanvas();
    const bool wasAway = page->background.away();
    backgroundChanged(page->background.setUpright(page->cssWidth < page->cssHeight,
                                                  page->app->world()->sceneName() == "Gameplay"));
    if (wasAway && page->background.away()) {
        // Paused behind the notice: nothing runs or is drawn, and a touch there is nobody's.
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        page->lastFrameMs = emscripten_get_now();
        return;
    }
    {
        // The same events as the desktop's, from SDL's browser backend.
        SDL_Event event;
        const int w = static_cast<int>(page->cssWidth), h = static_cast<int>(page->cssHeight);
        while (SDL_PollEvent(&event)) page->events.translate(event, *page->app->world(), w, h);
    }
    answerBack();
    const double nowMs = emscripten_get_now();
    const double frameSeconds = (nowMs - page->lastFrameMs) / 1000.0;
    const double dt = std::clamp(frameSeconds, 0.0, kLongestFrame);
    page->lastFrameMs = nowMs;
    followQuality();
    followFrameRate(frameSeconds);
    bl::GameApp& app = *page->app;
    app.world()->step(dt);
    // For the page's test: a paused game steps no frame.
    EM_ASM({ Module.steppedFrames = (Module.steppedFrames || 0) + 1; });
    reportFirstTilt();
    page->window->hear(*app.world());
    page->window->show();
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
    backgroundChanged(page->background.setHidden(event->hidden != 0));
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
    emscripten_run_script("performance.mark('context asked')");
    page->window = bl::GameWindow::open(options, error);
    emscripten_run_script("performance.mark('context had')");
    if (!page->window) {
        // Nothing can be drawn: the page says so over everything, and the game takes no input
        // and runs no frame (it would answer screens nobody sees).
        bl::Log::error("page: no WebGL 2 (" + error + ")");
        page->transcript.flush();
        emscripten_run_script("if (Module.onNoWebGL) Module.onNoWebGL();");
        return 0;
    }
    page->window->renderer().adopt(std::move(firstScreen));
    // A person plays here: the quality is the player's choice, or else follows this device's
    // speed (followQuality); the 3D view's resolution always does.
    page->lastFrameMs = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, oriented);
    // Zero: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
