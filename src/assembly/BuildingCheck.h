#pragma once

#include <filesystem>
#include <string>

namespace bl {

// A level must be playable with its city as the game builds it: no story trigger or coin may
// sit inside a building, and no car put on the level's start point may touch one. Plays each
// level's first frame headless from the folder of data (so every city block of that level has
// built its buildings, as in the game) and tests, within that level's root:
// - each trigger, switched on or not: its centre must not lie inside a solid static collider
//   (a generated building, or a wall, container or house placed in the data);
// - each vehicle the level controller may put on the start point, with its collider there:
//   it must not touch a generated building (what the data holds is the start point check's).
// The first fault's message naming both objects, or empty when there is none (or no level
// controller in the gameplay scene).
std::string checkBuildings(const std::filesystem::path& dataDir);

}  // namespace bl
