#pragma once

#include <cstddef>
#include <string>

namespace bl {

class GAMEPLAYPOLICE;
class World;

// A level must hold together as the game builds it. With the level's first frame played, its
// faults, within its root:
// - a prop kind that a row or an edge puts up with no collider rule (a car would pass through);
// - a road end that is in the open: no other road meets it and no solid stands across it (a
//   gate, bollards, a wall);
// - the start point or a story trigger not reachable by road from the start point: no road
//   near it, or only a road of another network;
// - a cutscene camera, where it starts or at any of its keys, inside a solid.
// The first fault's message, or empty.
std::string checkWorldLevel(World& world, const GAMEPLAYPOLICE& game, std::size_t level);

}  // namespace bl
