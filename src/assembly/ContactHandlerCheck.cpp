/*
 * Walks a scene blueprint's objects without building a world and reports, one line each, those
 * that carry PLAYERPOLICE but no VehicleController.
 */
#include "assembly/ContactHandlerCheck.h"

#include <vector>

#include "engine/Registry.h"
#include "scene/SceneBlueprint.h"

namespace bl {

namespace {

bool has(const BlueprintObject& o, const std::string& className) {
    for (const BlueprintComponent& c : o.components)
        if (c.info && c.info->name == className) return true;
    return false;
}

std::string pathOf(const std::vector<BlueprintObject>& objects, int32_t index) {
    std::string path;
    // Climbs the parent indices until a negative one marks a root, so "Car" under "Level" gives
    // "/Level/Car".
    for (int32_t i = index; i >= 0; i = objects[static_cast<std::size_t>(i)].parent)
        path = "/" + objects[static_cast<std::size_t>(i)].name + path;
    return path;
}

}  // namespace

std::string checkContactHandlers(const SceneBlueprint& scene, const std::string& label) {
    std::string error;
    const std::vector<BlueprintObject>& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Both components must sit on the same object; a controller on a parent or child doesn't
        // count.
        if (!has(objects[i], "PLAYERPOLICE") || has(objects[i], "VehicleController")) continue;
        if (!error.empty()) error += '\n';
        error += label + ": " + pathOf(objects, static_cast<int32_t>(i)) +
                 ": a contact handler (PLAYERPOLICE) on an object with no vehicle controller";
    }
    return error;
}

}  // namespace bl
