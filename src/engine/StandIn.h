#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bl {

class World;
class Registry;

// A stand-in for a package or SDK that a phone build would link. Made once per process; told
// when a run of the app begins and ends; steerable by the headless driver's commands.
class StandIn {
public:
    virtual ~StandIn() = default;
    // The run's world and preference store exist; no scene is loaded yet. Install the
    // interfaces the game reaches (e.g. AdNetwork::setCurrent(this)).
    virtual void beginRun(World& /*world*/) {}
    // The run ends (quit or the driver's restart): drop everything of the run, including
    // package settings. What the driver set up before boot about the outside world stays.
    virtual void endRun() {}
    // The first words of driver commands this stand-in takes: "ads", "ad", "kill", ...
    virtual std::vector<std::string> commandWords() const { return {}; }
    // One driver command (`words[0]` is one of commandWords()). `booted` tells whether the run
    // has started. Returns an empty string when done, else what is wrong (the driver prints
    // "error: line N: <that>" and exits 2).
    virtual std::string command(const std::vector<std::string>& /*words*/, bool /*booted*/) {
        return "unknown command";
    }
};

// Every stand-in of the game, in a fixed order (defined where the app is put together).
std::vector<std::unique_ptr<StandIn>> makeStandIns();
// Registers every component class of the game and of the stand-ins.
void registerGameClasses(Registry& registry);

}  // namespace bl
