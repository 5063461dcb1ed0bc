#include "generators/BuildingShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"

namespace bl {

namespace {

constexpr float kEaves = 0.3f;  // how far a pitched roof reaches past the walls
const Vec3 kBrick(0.5f, 0.27f, 0.21f);
const Vec3 kPlant(0.6f, 0.61f, 0.62f);

MeshRenderer& part(SceneObject& on, MeshShape shape, Vec3 size, Vec3 offset, Vec3 colour,
                   Surface surface) {
    auto* mesh = on.addComponent<MeshRenderer>();
    mesh->shape = shape;
    mesh->size = size;
    mesh->offset = offset;
    mesh->colour = colour;
    mesh->surface = surface;
    return *mesh;
}

// A roof with its ridge along x on walls `height` high, its eaves past them; returns the
// ridge's height.
float pitchedRoof(SceneObject& building, const BuildingPlan& p, float height) {
    const float span = p.depth + 2 * kEaves;
    const float rise = std::max(0.3f, p.roofPitch * span / 2);
    part(building, MeshShape::Prism, Vec3(p.width + 2 * kEaves, rise, span),
         Vec3(0, height + rise / 2, 0), p.roofColour, Surface::Roof);
    return height + rise;
}

float house(SceneObject& building, const BuildingPlan& p) {
    part(building, MeshShape::Box, Vec3(p.width, p.height, p.depth), Vec3(0, p.height / 2, 0),
         p.colour, Surface::House);
    float top = pitchedRoof(building, p, p.height);
    if (p.chimneys > 0 && (p.variant & 1u)) {
        const float side = (p.variant & 2u) ? 1.0f : -1.0f;
        const float tall = top - p.height + 1.2f;
        part(building, MeshShape::Box, Vec3(0.7f, tall, 0.7f),
             Vec3(side * p.width * 0.3f, p.height + tall / 2, -p.depth * 0.18f), kBrick,
             Surface::Plain);
        top += 1.2f;
    }
    if (p.lawnX > 0 && p.lawnZ > 0) {
        const float shade = 0.92f + 0.16f * static_cast<float>((p.variant >> 4) & 7u) / 7.0f;
        part(building, MeshShape::Plane, Vec3(p.lawnX, 0, p.lawnZ), Vec3(0, 0.02f, 0),
             Vec3(0.4f, 0.6f, 0.28f) * shade, Surface::Plain);
        // A path from the front door to the lawn's edge.
        const float path = 0.5f * (p.lawnZ - p.depth);
        if (path > 0.5f)
            part(building, MeshShape::Plane, Vec3(1.2f, 0, path),
                 Vec3(0, 0.03f, 0.5f * p.depth + 0.5f * path), Vec3(0.72f, 0.68f, 0.6f),
                 Surface::Plain);
    }
    return top;
}

float shed(SceneObject& building, const BuildingPlan& p) {
    part(building, MeshShape::Box, Vec3(p.width, p.height, p.depth), Vec3(0, p.height / 2, 0),
         p.colour, Surface::Shed);
    return pitchedRoof(building, p, p.height);
}

// Walls of brick under a row of saw-tooth roof lights (their glass faces -z), and chimneys
// standing in the hall's corner.
float hall(SceneObject& building, const BuildingPlan& p) {
    part(building, MeshShape::Box, Vec3(p.width, p.height, p.depth), Vec3(0, p.height / 2, 0),
         p.colour, Surface::Hall);
    const int teeth = std::clamp(static_cast<int>(std::lround(p.depth / 9.0f)), 1, 8);
    const float tooth = p.depth / static_cast<float>(teeth);
    const float rise = std::min(3.5f, 0.45f * tooth);
    for (int i = 0; i < teeth; ++i)
        part(building, MeshShape::Wedge, Vec3(p.width, rise, tooth),
             Vec3(0, p.height + rise / 2, -p.depth / 2 + tooth * (static_cast<float>(i) + 0.5f)),
             p.roofColour, Surface::Roof);
    float top = p.height + rise;
    const int chimneys = p.chimneys > 0 ? 1 + static_cast<int>(p.variant % p.chimneys) : 0;
    const float side = (p.variant & 8u) ? 1.0f : -1.0f;
    for (int i = 0; i < chimneys; ++i) {
        const float tall = p.height * 1.6f + 10.0f + 3.0f * static_cast<float>(i % 2);
        part(building, MeshShape::Cylinder, Vec3(2.2f, tall, 2.2f),
             Vec3(side * (p.width / 2 - 2.5f), tall / 2,
                  std::min(-p.depth / 2 + 2.5f + 5.0f * static_cast<float>(i), p.depth / 2 - 2.5f)),
             kBrick, Surface::Hall);
        top = std::max(top, tall);
    }
    return top;
}

// A block of flats and shops, with plant on some roofs; a tower with a crown and a mast on
// some.
float block(SceneObject& building, const BuildingPlan& p, bool tower) {
    part(building, MeshShape::Box, Vec3(p.width, p.height, p.depth), Vec3(0, p.height / 2, 0),
         p.colour, Surface::Building);
    float top = p.height;
    if (tower) {
        const float crown = 1.5f * p.storeyHeight;
        part(building, MeshShape::Box, Vec3(p.width * 0.7f, crown, p.depth * 0.7f),
             Vec3(0, top + crown / 2, 0), p.colour * 0.92f, Surface::Building);
        top += crown;
        if (p.variant & 1u) {
            part(building, MeshShape::Cylinder, Vec3(0.35f, 8.0f, 0.35f), Vec3(0, top + 4.0f, 0),
                 kPlant, Surface::Plain);
            top += 8.0f;
        }
    } else if ((p.variant & 3u) == 0) {
        const float x = (p.variant & 4u) ? 0.2f : -0.2f, z = (p.variant & 8u) ? 0.2f : -0.2f;
        part(building, MeshShape::Box, Vec3(p.width * 0.3f, 2.4f, p.depth * 0.3f),
             Vec3(x * p.width, top + 1.2f, z * p.depth), kPlant, Surface::Plain);
        top += 2.4f;
    }
    return top;
}

// A ridge of rock: slopes down to the ground at front and back, rock faces at its ends, a
// boulder on its back.
float rock(SceneObject& building, const BuildingPlan& p) {
    const float h = p.height;
    part(building, MeshShape::Prism, Vec3(p.width, h, p.depth), Vec3(0, h / 2, 0), p.colour,
         Surface::Rock);
    const float x = (p.variant & 1u) ? 0.18f : -0.18f;
    part(building, MeshShape::Box, Vec3(p.width * 0.4f, h * 0.35f, p.depth * 0.3f),
         Vec3(x * p.width, h * 0.78f, 0), p.colour * 0.9f, Surface::Rock);
    return h;
}

}  // namespace

void shapeBuilding(SceneObject& building, const BuildingPlan& plan) {
    float top = plan.height;
    switch (plan.form) {
        case BuildingForm::Block:
            top = block(building, plan, false);
            break;
        case BuildingForm::Tower:
            top = block(building, plan, true);
            break;
        case BuildingForm::House:
            top = house(building, plan);
            break;
        case BuildingForm::Shed:
            top = shed(building, plan);
            break;
        case BuildingForm::Hall:
            top = hall(building, plan);
            break;
        case BuildingForm::Rock:
            top = rock(building, plan);
            break;
    }
    // What a car meets is the walls' footprint (a roof's eaves hang above it); the collider
    // is as high as the highest part, for the cameras that must not stand inside it.
    auto* collider = building.addComponent<Collider>();
    collider->size = Vec3(plan.width, top, plan.depth);
    collider->fixedInPlace = true;  // a building stays where the block put it
}

}  // namespace bl
