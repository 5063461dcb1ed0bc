// The garage's stat bars tell the truth: each police vehicle of the gameplay scene drives with
// the ratings that the garage shows for the same vehicle index.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include "packages/vehicle/VehicleController.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json scene(const char* name) {
    std::ifstream in(fs::path(BL_DATA_DIR) / "scenes" / (std::string(name) + ".json"));
    return Json::parse(in);
}

// The entries under `key`, or none (never a copy: the pointers returned point into the scene).
const Json& listOf(const Json& object, const char* key) {
    static const Json none = Json::array();
    return object.contains(key) ? object[key] : none;
}

const Json* component(const Json& object, const std::string& cls) {
    for (const Json& c : listOf(object, "components"))
        if (c.value("class", "") == cls) return &c;
    return nullptr;
}

const Json* find(const Json& objects, const std::string& cls) {
    for (const Json& o : objects) {
        if (const Json* c = component(o, cls)) return c;
        if (const Json* c = find(listOf(o, "children"), cls)) return c;
    }
    return nullptr;
}

// The object at "/A/B/C" from the scene's roots.
const Json* byPath(const Json& roots, const std::string& path) {
    const Json* level = &roots;
    const Json* at = nullptr;
    for (std::size_t pos = 1, end; pos <= path.size(); pos = end + 1) {
        end = std::min(path.find('/', pos), path.size());
        at = nullptr;
        for (const Json& o : *level)
            if (o.value("name", "") == path.substr(pos, end - pos)) at = &o;
        if (!at) return nullptr;
        level = &listOf(*at, "children");
    }
    return at;
}

TEST(VehicleStats, EachPoliceVehicleDrivesWithTheRatingsItsGarageBarsShow) {
    const Json menu = scene("Mainmenu");
    const Json gameplay = scene("Gameplay");
    const Json* garage = find(menu["objects"], "PlayerSelectionController");
    const Json* level = find(gameplay["objects"], "GAMEPLAYPOLICE");
    ASSERT_TRUE(garage && level);
    const Json& cars = (*garage)["_CarStats"];
    const Json& vehicles = (*level)["PLAYER"];
    ASSERT_EQ(cars.size(), vehicles.size());
    for (std::size_t v = 0; v < vehicles.size(); ++v) {
        const Json* vehicle = byPath(gameplay["objects"], vehicles[v]);
        ASSERT_TRUE(vehicle) << vehicles[v];
        const Json* controller = component(*vehicle, "VehicleController");
        ASSERT_TRUE(controller) << vehicles[v];
        EXPECT_EQ((*controller)["stats"], cars[v]["Stats"]) << "vehicle " << v;
    }
}

}  // namespace
}  // namespace bl
