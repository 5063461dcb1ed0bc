#pragma once

#include <string>

namespace bl {

class SceneBlueprint;

// The level's contact handler (PLAYERPOLICE) starts the level's sequences and stops its own
// vehicle when they begin, so it belongs on a vehicle: one on an object with no vehicle
// controller (a walker) would start a fight on foot. One line per such object, naming it; empty
// when there is none.
std::string checkContactHandlers(const SceneBlueprint& scene, const std::string& label);

}  // namespace bl
