#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace bl {

// The shapes a district's buildings take: a block of flats and shops (a flat roof), a tower of
// glass, a house with a pitched roof in a garden, a harbour shed of metal under a shallow roof,
// a factory hall of brick under saw-tooth roof lights with its chimneys, or an outcrop of rock
// with slopes down to the ground at front and back.
enum class BuildingForm : uint8_t { Block, Tower, House, Shed, Hall, Rock };

// One kind of building of a district's style, as a designer writes it: a CityBlock whose
// `style` names an object builds each of its lots as one of the BuildingKind components there,
// picked by their weights.
class BuildingKind : public Component {
public:
    static void registerClass(Registry& registry);

    BuildingForm form = BuildingForm::Block;
    int32_t weight = 1;  // how often it is picked against the style's other kinds
    int32_t minStoreys = 2;
    int32_t maxStoreys = 8;
    float storeyHeight = 3.2f;
    Vec2 width{0.55f, 0.85f};   // the share of the lot it covers along x: least, most
    Vec2 depth{0.55f, 0.85f};   // and along z
    std::vector<Vec3> palette;  // its walls' colours; empty: a few pale stone colours
    Vec3 roofColour{0.55f, 0.26f, 0.2f};
    float roofPitch = 0.5f;  // a pitched roof's rise over half its span
    int32_t chimneys = 0;    // a house's or a hall's chimneys, at most
    float garden = 0.0f;     // metres of lawn around a house, within its lot
};

}  // namespace bl
