#include "frontend/Frontend.h"
#include "standins/ConsentStandIn.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "bot/Autoplay.h"
#include "driver/ScriptRunner.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "frontend/EventTranslator.h"
#include "frontend/GameWindow.h"
#include "frontend/RealTimePace.h"
#include "frontend/ViewScalePolicy.h"
#include "prefs/PreferenceStore.h"
#include "prefs/UserPaths.h"
#include "recording/InputRecorder.h"
#include "scene/SceneFile.h"
#include "ui/AdOverlay.h"
#include "ui/UiCanvas.h"

#ifdef BL_KEEP_LIBRARIES_LOADED
// Sanitizer builds only: LeakSanitizer runs after the GL drivers have been unloaded and then
// reports what they allocated with no way to match it; keeping every library loaded to the
// end lets it see where each block came from.
extern "C" int dlclose(void*) {
    return 0;
}

// At exit the leak check walks each thread's dynamic TLS, and after the GL driver's threads
// have come and gone that walk can read a stale block and crash the checker itself (a status
// 1 with no leak found). Leaving TLS out of the roots only ever reports more; what is then
// held only from TLS by the dynamic loader and GLib (never our code) is let through.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0:print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__tls_get_addr\nleak:_dl_map_object_deps\nleak:add_to_global_resize\n"
           "leak:libglib-2.0.so\n";
}
#endif

namespace bl {

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

class DrawnScriptRun : public DrawnScript {
public:
    DrawnScriptRun(GameApp& app, ScriptRunner& runner, std::unique_ptr<GameWindow> window)
        : window_(std::move(window)) {
        app.setWorldHook(
            [this](World& world) { world.setDrawHook([this, &world] { drawFrame(world); }); });
        runner.setScreenshot([this](const std::string& file) {
            std::string error;
            if (!window_->renderer().savePng(file, error)) return "screenshot: " + error;
            return std::string();
        });
    }

private:
    // The frame before is shown only now, so that the last one drawn is still in the back
    // buffer for a screenshot.
    void drawFrame(World& world) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (pending_) window_->show();
        window_->draw(world);
        window_->hear(world);
        if (window_->hasSound()) pace_.wait(world.clock().realTime);
        pending_ = true;
    }

    std::unique_ptr<GameWindow> window_;
    RealTimePace pace_;
    bool pending_ = false;
};

}  // namespace

std::unique_ptr<DrawnScript> DrawnScript::attach(GameApp& app, ScriptRunner& runner, int width,
                                                 int height, const std::string& dataDir,
                                                 std::string& error) {
    // No display: SDL's offscreen driver draws with the same GL into a buffer of its own.
    if (!hasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL would turn SIGTERM and SIGINT into a quit event, which a script's run never reads:
    // a drawn run stops on them as a headless one does. The preference store writes through
    // a temporary renamed into place, so the file stays whole whenever the run stops.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    GameWindow::Options options;
    options.window.width = width;
    options.window.height = height;
    options.window.resizable = false;
    options.window.vsync = false;
    options.window.allowUnseen = true;
    // A script hears nothing, so that a run is the same on every machine, unless its sound is
    // written to a file (SDL's disk driver): then it is heard, and played at the pace of its
    // frames so that the file holds what happened when.
    options.sound = RealTimePace::soundToFile();
    options.dataDir = dataDir;
    auto window = GameWindow::open(options, error);
    if (!window) return nullptr;
    window->loadSounds();
    return std::make_unique<DrawnScriptRun>(app, runner, std::move(window));
}

void seatAudience(GameApp& app, bool demo,
                  const std::function<void(const std::string& line)>& record) {
    auto setUp = [&](const std::vector<std::string>& words) {
        const std::string error = app.standInCommand(words);
        if (!error.empty()) GameWindow::report(error);
        std::string line;
        for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
        if (record) record(line);
    };
    if (demo) {
        setUp({"ads", "autoclose", "3"});
    } else {
        AdOverlay::setPlayerPresent(true);
        // The form is required of a player who has not answered it on this device yet.
        if (!ConsentStandIn::answered(app.store())) setUp({"consent", "form", "shown"});
    }
}

int playInWindow(const std::string& dataDir, const PlayOptions& play) {
    GameWindow::Options options;
    options.dataDir = dataDir;
    std::string error;
    auto window = GameWindow::open(options, error);
    if (!window) {
        std::cerr << "bluelight: " << error << '\n';
        return 1;
    }

    // The demo plays from a fresh start (a temporary store) and leaves the player's own
    // progress as it was.
    std::filesystem::path prefs;
    if (!play.autoplay) {
        prefs = UserPaths::preferencesFile();
        std::string folderError;
        if (prefs.empty() || !UserPaths::makePrivateFolder(prefs.parent_path(), folderError)) {
            GameWindow::report("no folder for the preferences (" +
                               (prefs.empty() ? std::string("no home folder") : folderError) +
                               "); progress is kept for this run only");
            prefs.clear();
        }
    }
    Transcript transcript(std::cout);
    GameApp app({dataDir, prefs, 1}, transcript);
    std::unique_ptr<InputRecorder> recorder;
    if (!play.recordFile.empty()) {
        recorder = InputRecorder::open(
            play.recordFile, {1, sceneFolder(dataDir), app.store().entries(), true}, error,
            {{"the preference file", prefs},
             {"the game's data", dataDir},
             {"the game's program", "/proc/self/exe"}});
        if (!recorder) {
            std::cerr << "bluelight: " << error << '\n';
            return 1;
        }
    }
    app.setWorldHook([&](World& world) {
        world.setDrawHook([&] { window->draw(world); });
        if (recorder) recorder->attach(world);
    });
    Autoplay autoplay;
    if (play.autoplay) autoplay.setDemoMode(true);
    // Recorded, so that a replay finds the stand-ins so.
    seatAudience(app, play.autoplay, [&](const std::string& line) {
        if (recorder) recorder->command(0, line);
    });
    if (recorder) recorder->command(0, std::string("boot ") + GameApp::kLaunchScene);
    std::string bootError = app.boot(GameApp::kLaunchScene);
    if (!bootError.empty()) {
        transcript.flush();
        std::cerr << "bluelight: " << bootError << '\n';
        return 1;
    }

    // A player's game picks its quality from how fast this machine draws the first frames, and
    // then, in a large window, the 3D view's resolution from the frame rate (a script's run
    // keeps both fixed, so that its pictures are the same on every machine).
    window->renderer().setQualityFromFrameTimes(true);
    ViewScalePolicy::Options scaleOptions;
    scaleOptions.minRows = 1080;  // a window up to full HD is always drawn whole
    ViewScalePolicy viewScale(scaleOptions);
    EventTranslator events;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool playing = true;
    bool soundsLoaded = false;
    while (playing && app.running()) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window->window().sdl(), &width, &height);
        // A window of another shape widens the canvas along its longer side.
        app.world()->canvas().setSize(UiCanvas::sizeFor(width, height));
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The demo is watched, not played: Escape leaves it.
            if (play.autoplay && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
                playing = false;
                break;
            }
            switch (events.translate(event, *app.world(), width, height)) {
                case EventTranslator::Action::Quit:
                    playing = false;
                    break;
                case EventTranslator::Action::ToggleFullscreen:
                    window->window().toggleFullscreen();
                    break;
                case EventTranslator::Action::None:
                    break;
            }
        }
        if (!playing) break;
        Uint64 now = SDL_GetPerformanceCounter();
        const double frameSeconds = static_cast<double>(now - last) / frequency;
        // A stall (a dragged window, a debugger) is not a leap of game time.
        double dt = std::clamp(frameSeconds, 1e-4, 0.1);
        last = now;
        if (!window->renderer().choosingQuality()) {
            int pixelsWide = 0, pixelsHigh = 0;
            window->window().drawableSize(pixelsWide, pixelsHigh);
            window->renderer().setViewScale(viewScale.frame(frameSeconds, pixelsWide, pixelsHigh));
        }
        if (play.autoplay) autoplay.beforeFrame(*app.world(), dt);
        app.world()->step(dt);
        window->hear(*app.world());
        window->show();
        transcript.flush();
        if (!soundsLoaded) {
            // The first frame is on screen; the time the sounds take is no frame's game time.
            window->loadSounds();
            soundsLoaded = true;
            last = SDL_GetPerformanceCounter();
        }
        if (app.services().quitRequested()) playing = false;
        // Without vsync (some drivers ignore it) the loop would spin as fast as it can.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < 1.0 / 240) SDL_Delay(static_cast<Uint32>((1.0 / 240 - spent) * 1000) + 1);
    }
    app.endRun();
    const bool recorded = !recorder || recorder->finish();
    transcript.flush();
    return recorded ? 0 : 1;
}

}  // namespace bl
