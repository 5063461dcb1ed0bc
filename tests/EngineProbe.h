#pragma once

// A component that records every step it gets, for pinning lifecycle and frame order.

#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace bl::test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public Component {
public:
    std::string label = "probe";

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onTriggerEnter(SceneObject& other) override { note("trigger " + other.name()); }
    void onCollisionEnter(SceneObject& other) override { note("collision " + other.name()); }
    void onAppPause(bool paused) override { note(paused ? "background" : "return"); }
    void onDestroy() override { note("destroy"); }

    void ping() { note("ping"); }
    void note(const std::string& what) { journal().push_back(label + " " + what); }

    static void registerOnce() {
        static bool done = false;
        if (done) return;
        done = true;
        Registry::instance()
            .addClass<Probe>("Probe")
            .field("label", &Probe::label)
            .op("ping", &Probe::ping);
    }
};

// A plain component with no steps of its own: a place to run routines.
class Holder : public Component {};

}  // namespace bl::test
