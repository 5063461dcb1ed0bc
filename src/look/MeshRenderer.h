#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace bl {

// The low-poly primitives everything in the city is made of. Each is centred on its origin and
// fills a box of its size: a cylinder, cone or capsule stands along y, a wedge slopes down
// towards +z, a plane lies flat in x (width) and z (length), a prism (a pitched roof) has its
// ridge along x at the top and slopes down to -z and +z.
enum class MeshShape : uint8_t { Box, Cylinder, Cone, Wedge, Plane, Capsule, Prism };

// How the shaders paint a part: plain colour, a building's facade (windows, shop fronts, doors,
// roof), a road's asphalt and markings, a lamp that shines whatever the light, a car's glossy
// paint, or glass that mirrors the sky; then what the districts are built of: a pitched or
// saw-tooth roof (tiles, or metal sheet over a wide span), a house's walls, a shed's
// corrugated metal, a factory hall's brick, rock, moving water, and on the roads asphalt with
// no lines (where roads meet), a zebra crossing and a painted line.
enum class Surface : uint8_t {
    Plain,
    Building,
    Road,
    Emissive,
    Paint,
    Glass,
    Roof,
    House,
    Shed,
    Hall,
    Rock,
    Water,
    Asphalt,
    Crossing,
    Marking
};

// Whether a surface is a generated building's (or rock's) body: what stands solid on its lot.
inline bool isBuildingSurface(Surface s) {
    return s == Surface::Building || s == Surface::House || s == Surface::Shed ||
           s == Surface::Hall || s == Surface::Rock;
}

// What is drawn of an object: a primitive of a size and colour, or a named model from
// data/models/ (a list of such parts). Data only: the renderer reads it after each frame.
class MeshRenderer : public Component {
public:
    static void registerClass(Registry& registry);

    MeshShape shape = MeshShape::Box;
    std::string model;  // data/models/<model>.json; empty for the primitive
    Vec3 size{1, 1, 1};
    Vec3 offset{0, 0, 0};  // from the object's origin, in its own axes
    Vec3 colour{0.8f, 0.8f, 0.8f};
    Surface surface = Surface::Plain;
};

}  // namespace bl
