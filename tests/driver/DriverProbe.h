/*
 * Gives the driver tests a component to read, write and call through the class registry. Its
 * fields are registered under their own names, its callbacks leave what they saw in some of those
 * fields, and its operations change static state or call the app's services. registerOnce has to
 * run before a scene or script names the class. The static fields belong to the process and not to
 * one probe, so their values carry over from one test to the next.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "services/AppServices.h"
#include "ui/Widgets.h"

namespace bl::test {

// A component with a field of every kind the driver reads and writes, a static field, and
// operations; it notes what the engine tells it so that scripts can check it.
struct ProbeStats {
    float speed = 0;
    std::vector<int32_t> levels;
};

enum class ProbeMode { Slow, Fast };

class DriverProbe : public Component {
public:
    // Keeps the count as it stood when awake ran, so a script can tell a value set before that
    // from one set later; the field holds -1 until then.
    void awake() override { countAtAwake = count; }
    void onTriggerEnter(SceneObject& other) override { lastContact = "trigger " + other.tag(); }
    void onCollisionEnter(SceneObject& other) override { lastContact = "collide " + other.name(); }
    // Adds to the string and does not replace it, so the order stays visible: a pause and then a
    // return read BF.
    void onAppPause(bool paused) override { pauses += paused ? "B" : "F"; }

    void add(int32_t n) { shared += n; }
    void remember() { lastProbe = &object(); }
    void quit() { AppServices::current().quit(); }
    void open() { AppServices::current().openUrl("https://example.com/help"); }

    bool flag = false;
    int32_t count = 0;
    int32_t countAtAwake = -1;
    float ratio = 0;
    std::string label;
    ProbeMode mode = ProbeMode::Slow;
    Vec3 offset{0, 0, 0};
    Quat facing{1, 0, 0, 0};
    Sprite icon;
    Ref<SceneObject> partner;
    Ref<Image> image;
    std::vector<ProbeStats> stats;
    std::string lastContact;
    std::string pauses;
    static inline int32_t shared = 0;
    static inline Ref<SceneObject> lastProbe;

    static void registerOnce() {
        Registry& r = Registry::instance();
        // The registry is one shared instance, so a second call returns here and adds nothing
        // twice.
        if (r.findClass("DriverProbe")) return;
        r.addEnum<ProbeMode>("ProbeMode", {{"Slow", ProbeMode::Slow}, {"Fast", ProbeMode::Fast}});
        r.addRecord<ProbeStats>("ProbeStats")
            .field("speed", &ProbeStats::speed)
            .field("levels", &ProbeStats::levels);
        r.addClass<DriverProbe>("DriverProbe")
            .field("flag", &DriverProbe::flag)
            .field("count", &DriverProbe::count)
            .field("countAtAwake", &DriverProbe::countAtAwake)
            .field("ratio", &DriverProbe::ratio)
            .field("label", &DriverProbe::label)
            .field("mode", &DriverProbe::mode)
            .field("offset", &DriverProbe::offset)
            .field("facing", &DriverProbe::facing)
            .field("icon", &DriverProbe::icon)
            .field("partner", &DriverProbe::partner)
            .field("image", &DriverProbe::image)
            .field("stats", &DriverProbe::stats)
            .field("lastContact", &DriverProbe::lastContact)
            .field("pauses", &DriverProbe::pauses)
            .staticField("shared", &DriverProbe::shared)
            .staticField("lastProbe", &DriverProbe::lastProbe)
            .op("add", &DriverProbe::add)
            .op("remember", &DriverProbe::remember)
            .op("quit", &DriverProbe::quit)
            .op("open", &DriverProbe::open);
    }
};

}  // namespace bl::test
