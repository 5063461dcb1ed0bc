// bluelight in a browser tab: the same app as the headless driver's, stepped once per browser
// frame on real time. Its preferences live in the page's IndexedDB store (mounted by the page's
// script before main), its scene files in the packed data. Until the window's front end runs
// in the page, the page shows the game's lines and its current scene.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "driver/GameApp.h"
#include "driver/HeadlessServices.h"
#include "driver/Transcript.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/UserPaths.h"
#include "platform/World.h"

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
    double lastFrameMs = 0;
    bool drawn = false;
};
Page* page = nullptr;

void frame() {
    const double nowMs = emscripten_get_now();
    const double dt = std::clamp((nowMs - page->lastFrameMs) / 1000.0, 0.0, kLongestFrame);
    page->lastFrameMs = nowMs;
    bl::GameApp& app = *page->app;
    app.world()->step(dt);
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
    page->app->boot(bl::GameApp::kLaunchScene);
    page->lastFrameMs = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    // Zero: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
