#pragma once

#include <filesystem>
#include <string>

namespace bl {

// Nothing in the level data may touch at scene start: a start point inside a trigger would fire
// it the moment the car is put there. Reads the gameplay scene (`<dataDir>/scenes/Gameplay.json`,
// already checked as a scene file) and places each vehicle that the level controller may put on
// a start point (every `PLAYER` on each level's `POS`, `DUMMYPLAYER[0]` on `Dummypos[0]`) with
// its collider; every collider of that level, trigger or solid, switched on at the start or
// not, must keep clear of it. The first overlap's message, or empty when there is none (or no
// gameplay scene with a level controller).
std::string checkStartPoints(const std::filesystem::path& dataDir);

}  // namespace bl
