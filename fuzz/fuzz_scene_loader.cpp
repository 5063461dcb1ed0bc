// Feeds arbitrary bytes to the scene loader as the text of a scene file: every input must end
// in a loaded scene or an error, never a crash, a leak or a sanitizer report.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Registry.h"
#include "engine/World.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneFile.h"
#include "ui/Widgets.h"

namespace {

enum class Side { Left, Right };

struct Slot {
    int32_t id = 0;
    std::vector<Slot> inner;  // a record that holds records of its own kind
    bl::Ref<bl::Image> image;
};

// One field of every kind the scene files know.
class FuzzTarget : public bl::Component {
public:
    void Go() {}
    void Pick(int32_t) {}

    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    Side side = Side::Left;
    bl::Vec3 offset{0, 0, 0};
    bl::Quat turn{1, 0, 0, 0};
    bl::Sprite icon;
    bl::Ref<bl::SceneObject> partner;
    bl::Ref<bl::Text> text;
    std::vector<bl::Ref<bl::SceneObject>> panels;
    std::vector<std::vector<float>> grid;
    Slot slot;
    std::vector<Slot> slots;
};

void registerClasses() {
    bl::Registry& r = bl::Registry::instance();
    bl::registerWidgetsOnce(r);
    r.addEnum<Side>("Side", {{"Left", Side::Left}, {"Right", Side::Right}});
    r.addRecord<Slot>("Slot")
        .field("id", &Slot::id)
        .field("inner", &Slot::inner)
        .field("image", &Slot::image);
    r.addClass<FuzzTarget>("FuzzTarget")
        .field("flag", &FuzzTarget::flag)
        .field("count", &FuzzTarget::count)
        .field("speed", &FuzzTarget::speed)
        .field("label", &FuzzTarget::label)
        .field("side", &FuzzTarget::side)
        .field("offset", &FuzzTarget::offset)
        .field("turn", &FuzzTarget::turn)
        .field("icon", &FuzzTarget::icon)
        .field("partner", &FuzzTarget::partner)
        .field("text", &FuzzTarget::text)
        .field("panels", &FuzzTarget::panels)
        .field("grid", &FuzzTarget::grid)
        .field("slot", &FuzzTarget::slot)
        .field("slots", &FuzzTarget::slots)
        .op("Go", &FuzzTarget::Go)
        .op("Pick", &FuzzTarget::Pick);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = (registerClasses(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto blueprint = bl::readSceneText(text, "scenes/Fuzz.json", bl::Registry::instance(), error);
    if (!blueprint) return 0;
    bl::World world;
    blueprint->build(world, nullptr);
    return 0;
}
