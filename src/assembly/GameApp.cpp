#include "assembly/GameApp.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "assembly/Transcript.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/RunSeed.h"
#include "engine/StandIn.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/MobileControlMode.h"
#include "physics/PhysicsWorld.h"
#include "prefs/PreferenceStore.h"
#include "scene/SceneFile.h"
#include "ui/UiCanvas.h"

namespace bl {

namespace {

// The registry and the stand-ins belong to the process, not to a run: a restart keeps them.
std::vector<std::unique_ptr<StandIn>>& processStandIns() {
    static std::vector<std::unique_ptr<StandIn>> standIns = [] {
        registerGameClasses(Registry::instance());
        return makeStandIns();
    }();
    return standIns;
}

std::filesystem::path makeTempFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "bluelight-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string. An
    // empty path tells the caller it failed.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

GameApp::GameApp(Options options, Transcript& transcript)
    : options_(std::move(options)), transcript_(transcript) {
    Log::setMainThread();
    // The sinks go in first, so that a failure later in this constructor already reaches the
    // transcript. They capture `this`, which is why the destructor clears them.
    Log::setSink([this](LogLevel level, std::string_view text) {
        transcript_.logLine(level == LogLevel::Error, text);
    });
    setTraceSink([this](std::string_view line) { transcript_.line(line); });
    setRunSeed(options_.seed);
    processStandIns();
    AppServices::setCurrent(&services_);

    prefsFile_ = options_.prefsFile;
    if (prefsFile_.empty()) {
        tempFolder_ = makeTempFolder();
        if (tempFolder_.empty())
            Log::error("No temporary folder for the preferences; they stay in memory");
        else
            prefsFile_ = tempFolder_ / "preferences.txt";
    }
    openStore();

    auto scenes = std::make_unique<JsonSceneSource>(options_.dataDir);
    // Looks up afterFields_ at each call, so a hook set after construction still takes effect.
    scenes->afterFields = [this](Component& component) {
        if (afterFields_) afterFields_(component);
    };
    scenes_ = std::move(scenes);
}

GameApp::~GameApp() {
    // Must come before the store is destroyed, because endRun() flushes it.
    endRun();
    PreferenceStore::setCurrent(nullptr);
    store_.reset();
    if (!tempFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempFolder_, ec);
    }
    AppServices::setCurrent(nullptr);
    setTraceSink({});
    Log::setSink({});
}

const std::vector<std::unique_ptr<StandIn>>& GameApp::standIns() const {
    return processStandIns();
}

void GameApp::openStore() {
    // The current pointer is cleared before the old store goes, so it never points at a destroyed
    // one.
    PreferenceStore::setCurrent(nullptr);
    store_.reset();
    store_ = std::make_unique<PreferenceStore>(prefsFile_);
    PreferenceStore::setCurrent(store_.get());
}

std::string GameApp::boot(const std::string& scene) {
    // A quit left over from the last run would otherwise still be pending in this one.
    services_.clearQuit();
    world_ = std::make_unique<World>();
    // What the player did must be on disk before the app may be killed in the background: the
    // first thing heard of the trip there.
    world_->addAppPauseHook([](bool paused) {
        if (paused && PreferenceStore::hasCurrent()) PreferenceStore::current().flush();
    });
    physics_ = std::make_unique<PhysicsWorld>(*world_);
    world_->setSceneSource(scenes_.get());
    UiCanvas& canvas = world_->canvas();
    canvas.setSize(UiCanvas::sizeFor(options_.width, options_.height));
    const auto& safe = options_.safeArea;
    canvas.setSafeInsetsInPixels({static_cast<float>(safe[0]), static_cast<float>(safe[1]),
                                  static_cast<float>(safe[2]), static_cast<float>(safe[3])},
                                 options_.width, options_.height);
    world_->setSceneLoadedHook(
        [this](const std::string& name) { transcript_.line("[scene] " + name); });
    for (auto& standIn : processStandIns()) standIn->beginRun(*world_);
    if (worldHook_) worldHook_(*world_);
    // On failure the world stays, so running() is true and endRun() still has work to do.
    if (!world_->loadSceneNow(scene)) return "scene " + scene + " can't be loaded";
    return "";
}

void GameApp::endRun() {
    // Lets the destructor call this again after a run has already ended.
    if (!world_) return;
    // The objects go first: their on-destroy steps may still reach the stand-ins and the store.
    world_.reset();
    physics_.reset();
    for (auto& standIn : processStandIns()) standIn->endRun();
    Registry::instance().resetStatics();
    resetMobileControlMode();
    resetDrivingControls();
    store_->flush();
}

std::string GameApp::restart(const std::string& scene) {
    endRun();
    openStore();
    return boot(scene);
}

std::string GameApp::standInCommand(const std::vector<std::string>& words) {
    if (words.empty()) return "no command";
    for (const auto& standIn : standIns()) {
        const auto known = standIn->commandWords();
        if (std::find(known.begin(), known.end(), words[0]) != known.end())
            return standIn->command(words, running());
    }
    return "no stand-in takes " + words[0];
}

}  // namespace bl
