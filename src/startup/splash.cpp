/*
 * Runs the launch screen as two independent routines begun by start(): one blinks the two lights,
 * the other waits and then loads the main menu. The blink has no end condition of its own, as each
 * cycle of one second starts the next. The registered ops start further copies of the same
 * routines.
 */
#include "startup/splash.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace bl {

void splash::start() {
    startRoutine(lightloading());
    startRoutine(loadmain());
}

void splash::lightload() {
    startRoutine(lightloading());
}

void splash::loadscene() {
    startRoutine(loadmain());
}

Routine splash::lightloading() {
    // Light 1 is not touched in this half, so in the first cycle it stays as the scene set it
    // until 0.5 s.
    setLight(0, true);
    co_await wait(0.5);
    setLight(0, false);
    setLight(1, true);
    co_await wait(0.5);
    setLight(0, true);
    setLight(1, false);
    startRoutine(lightloading());
}

Routine splash::loadmain() {
    co_await wait(5.0);
    world().loadScene("Mainmenu");
}

void splash::setLight(std::size_t index, bool on) {
    // An entry that does not exist and one that refers to no object both give null; the message
    // below tells them apart.
    SceneObject* light = index < loadinglight.size() ? loadinglight[index].get() : nullptr;
    if (light) {
        light->setActive(on);
        return;
    }
    // A broken scene: the blink goes on with the light it has, and says so once, not every
    // half second.
    if (reportedMissingLight_) return;
    // One flag serves both lights, so only the first one found missing is reported.
    reportedMissingLight_ = true;
    const std::string entry = std::to_string(index);
    Log::error(index < loadinglight.size()
                   ? "splash: loadinglight[" + entry +
                         "] refers to no object; that light does not blink"
                   : "splash: loadinglight has no entry " + entry + " (it holds " +
                         std::to_string(loadinglight.size()) + "); that light does not blink");
}

void splash::registerClass(Registry& registry) {
    registry.addClass<splash>("splash")
        .field("loading", &splash::loading)
        .field("loadinglight", &splash::loadinglight)
        .op("lightload", &splash::lightload)
        .op("loadscene", &splash::loadscene)
        .loadsScene("Mainmenu");
}

}  // namespace bl
