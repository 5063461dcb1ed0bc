#pragma once

#include <cstdint>
#include <string>

namespace bl {

class World;

// A hash of the whole state of a world that a run can change: every object in the world's order
// (each root of the loaded scenes in load order, each object before its children) with its
// name, own active flag and local placement, and each of its components with its class, its
// enabled flag and every field the class registry describes; then every registered static
// field. Floats enter as their bit patterns, so two runs hash the same only when that state
// is the same to the last bit.
uint64_t hashWorld(const World& world);

// The hash as the driver prints it: 16 lower-case hex digits.
std::string worldHashText(uint64_t hash);

}  // namespace bl
