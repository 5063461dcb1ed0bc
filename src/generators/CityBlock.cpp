#include "generators/CityBlock.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "generators/BuildingKind.h"
#include "generators/BuildingShapes.h"
#include "generators/Footprint.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"
#include "packages/vehicle/AIDriver.h"

namespace bl {

namespace {

constexpr float kRouteWidth = 10.0f;  // what an AI car's route needs free, either side included

// A strip of `width` along the leg from a to b.
Footprint legBetween(const Vec3& a, const Vec3& b, float width) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float length = portable::hypot(dx, dz);
    if (length < 1e-3f) return {a.x, a.z, 1, 0, width / 2, width / 2};
    return {(a.x + b.x) / 2, (a.z + b.z) / 2, dz / length,
            -dx / length,    width / 2,       length / 2 + width / 2};
}

// What a building must not stand on: every road, every collider (what is already built, the
// cars, the people, the places a level asks the player to reach) and every AI driver's route.
std::vector<Footprint> keepClear(World& world, float clearance) {
    std::vector<Footprint> out;
    for (Component* c : world.findAll(typeid(MeshRenderer))) {
        auto* mesh = static_cast<MeshRenderer*>(c);
        if (mesh->surface != Surface::Road) continue;
        out.push_back(footprintOf(mesh->object(), mesh->offset, mesh->size.x / 2 + clearance,
                                  mesh->size.z / 2 + clearance));
    }
    for (Component* c : world.findAll(typeid(Collider))) {
        auto* collider = static_cast<Collider*>(c);
        out.push_back(footprintOf(collider->object(), Vec3(0), collider->size.x / 2 + clearance,
                                  collider->size.z / 2 + clearance));
    }
    for (Component* c : world.findAll(typeid(AIDriver))) {
        auto* driver = static_cast<AIDriver*>(c);
        std::vector<Vec3> stops = {driver->object().position()};
        for (const auto& waypoint : driver->waypoints)
            if (SceneObject* w = waypoint.get()) stops.push_back(w->position());
        if (driver->loop && stops.size() > 2) stops.push_back(stops[1]);
        for (std::size_t i = 1; i < stops.size(); ++i)
            out.push_back(legBetween(stops[i - 1], stops[i], kRouteWidth + 2 * clearance));
    }
    return out;
}

const std::vector<Vec3>& defaultPalette() {
    static const std::vector<Vec3> palette = {{0.93f, 0.88f, 0.78f},
                                              {0.85f, 0.76f, 0.66f},
                                              {0.78f, 0.82f, 0.86f},
                                              {0.95f, 0.80f, 0.62f},
                                              {0.72f, 0.74f, 0.70f}};
    return palette;
}

// The kinds of building of a style object, and their weights added up.
std::vector<const BuildingKind*> kindsOf(const SceneObject* style, uint32_t& total) {
    std::vector<const BuildingKind*> kinds;
    total = 0;
    if (!style) return kinds;
    for (const auto& c : style->components())
        if (auto* kind = dynamic_cast<const BuildingKind*>(c.get()); kind && kind->weight > 0) {
            kinds.push_back(kind);
            total += static_cast<uint32_t>(kind->weight);
        }
    return kinds;
}

const BuildingKind& pick(const std::vector<const BuildingKind*>& kinds, uint32_t draw) {
    for (const BuildingKind* kind : kinds) {
        if (draw < static_cast<uint32_t>(kind->weight)) return *kind;
        draw -= static_cast<uint32_t>(kind->weight);
    }
    return *kinds.back();
}

// A share of the lot between a kind's least and most, whichever way round they are written.
float share(const Vec2& range, float unit) {
    const float lo = std::clamp(std::min(range.x, range.y), 0.2f, 1.0f);
    const float hi = std::clamp(std::max(range.x, range.y), 0.2f, 1.0f);
    return lo + (hi - lo) * unit;
}

}  // namespace

void CityBlock::awake() {
    // Kept within the data's ranges whoever set the fields (a script may): never ages of lots.
    if (built_ > 0 || !(lot >= kMinLot)) return;
    World& w = world();
    SceneObject& block = object();
    std::vector<Footprint> clear = keepClear(w, clearance);
    // Only what reaches into the block matters: the rest of the scene (other districts, other
    // levels) is left out before the lots are tested.
    const Vec3 centre = block.position();
    const float reach = 0.5f * portable::hypot(size.x, size.z);
    std::erase_if(clear, [&](const Footprint& f) {
        return portable::hypot(f.cx - centre.x, f.cz - centre.z) >
               reach + portable::hypot(f.half0, f.half1);
    });
    const std::vector<Vec3>& colours = palette.empty() ? defaultPalette() : palette;
    const int lo = std::max(1, std::min(minStoreys, maxStoreys));
    const int hi = std::max(lo, maxStoreys);
    Random32 random = Random32::spread(static_cast<uint32_t>(seed));

    const int columns = static_cast<int>(std::clamp(size.x, 0.0f, kMaxSide) / lot);
    const int rows = static_cast<int>(std::clamp(size.z, 0.0f, kMaxSide) / lot);
    uint32_t totalWeight = 0;
    const std::vector<const BuildingKind*> kinds = kindsOf(style.get(), totalWeight);
    auto blocked = [&](const Footprint& here) {
        return std::any_of(clear.begin(), clear.end(),
                           [&](const Footprint& f) { return f.overlaps(here); });
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!kinds.empty()) {
                buildStyled(random, kinds, totalWeight, row, column, blocked);
                continue;
            }
            // Every lot draws its numbers, built or not, so that a road added later changes
            // only the lots it crosses.
            float width = lot * random.between(0.55f, 0.85f);
            float depth = lot * random.between(0.55f, 0.85f);
            float shiftX = (lot - width) * (random.unit() - 0.5f);
            float shiftZ = (lot - depth) * (random.unit() - 0.5f);
            int storeys = lo + static_cast<int>(random.next() % static_cast<uint32_t>(hi - lo + 1));
            Vec3 colour = colours[random.next() % colours.size()];

            Vec3 local((column + 0.5f) * lot - size.x / 2 + shiftX, 0,
                       (row + 0.5f) * lot - size.z / 2 + shiftZ);
            if (blocked(footprintOf(block, local, width / 2, depth / 2))) continue;

            float height = static_cast<float>(storeys) * storeyHeight;
            SceneObject& building = w.createObject("Building" + std::to_string(built_ + 1), &block);
            building.setPosition(block.position() + block.rotation() * local);
            building.setRotation(block.rotation());
            auto* mesh = building.addComponent<MeshRenderer>();
            mesh->shape = MeshShape::Box;
            mesh->size = Vec3(width, height, depth);
            mesh->offset = Vec3(0, height / 2, 0);
            mesh->colour = colour;
            mesh->surface = Surface::Building;
            auto* collider = building.addComponent<Collider>();
            collider->size = Vec3(width, height, depth);
            collider->fixedInPlace = true;  // a building stays where the block put it
            w.activate(building);
            ++built_;
        }
    }
}

void CityBlock::buildStyled(Random32& random, const std::vector<const BuildingKind*>& kinds,
                            uint32_t totalWeight, int row, int column,
                            const std::function<bool(const Footprint&)>& blocked) {
    // Eight numbers a lot, whatever its kind and whether it is built.
    const BuildingKind& kind = pick(kinds, random.next() % totalWeight);
    const float widthUnit = random.unit(), depthUnit = random.unit();
    const float shiftUnitX = random.unit(), shiftUnitZ = random.unit();
    const uint32_t storeyDraw = random.next(), colourDraw = random.next();
    const uint32_t variant = random.next();

    SceneObject& block = object();
    const float width = lot * share(kind.width, widthUnit);
    const float depth = lot * share(kind.depth, depthUnit);
    const float shiftX = (lot - width) * (shiftUnitX - 0.5f);
    const float shiftZ = (lot - depth) * (shiftUnitZ - 0.5f);
    const int lo = std::max(1, std::min(kind.minStoreys, kind.maxStoreys));
    const int hi = std::max(lo, kind.maxStoreys);
    const int storeys = lo + static_cast<int>(storeyDraw % static_cast<uint32_t>(hi - lo + 1));
    const std::vector<Vec3>& colours = kind.palette.empty() ? defaultPalette() : kind.palette;

    const Vec3 local((static_cast<float>(column) + 0.5f) * lot - size.x / 2 + shiftX, 0,
                     (static_cast<float>(row) + 0.5f) * lot - size.z / 2 + shiftZ);
    // A roof's eaves reach past the walls: they too stay clear of the street.
    const float eaves =
        kind.form == BuildingForm::House || kind.form == BuildingForm::Shed ? 0.3f : 0.0f;
    if (blocked(footprintOf(block, local, width / 2 + eaves, depth / 2 + eaves))) return;

    BuildingPlan plan;
    plan.form = kind.form;
    plan.width = width;
    plan.depth = depth;
    plan.storeyHeight = kind.storeyHeight;
    plan.height = static_cast<float>(storeys) * kind.storeyHeight;
    plan.colour = colours[colourDraw % colours.size()];
    plan.roofColour = kind.roofColour;
    plan.roofPitch = kind.roofPitch;
    plan.chimneys = kind.chimneys;
    plan.variant = variant;
    // A lawn around a house, within its lot, where it lies clear of the streets.
    if (kind.form == BuildingForm::House && kind.garden > 0) {
        const float lawnX = std::min(width + 2 * kind.garden, lot - 2 * std::fabs(shiftX) - 1);
        const float lawnZ = std::min(depth + 2 * kind.garden, lot - 2 * std::fabs(shiftZ) - 1);
        if (lawnX > width && lawnZ > depth &&
            !blocked(footprintOf(block, local, lawnX / 2, lawnZ / 2)))
            plan.lawnX = lawnX, plan.lawnZ = lawnZ;
    }
    Quat turn = block.rotation();
    // A pitched roof's ridge runs along the longer side: a deeper building is turned a quarter.
    if (depth > width && kind.form != BuildingForm::Hall) {
        std::swap(plan.width, plan.depth);
        std::swap(plan.lawnX, plan.lawnZ);
        turn = turn * quatFromEuler(Vec3(0, 90, 0));
    }
    World& w = world();
    SceneObject& building = w.createObject("Building" + std::to_string(built_ + 1), &block);
    building.setPosition(block.position() + block.rotation() * local);
    building.setRotation(turn);
    shapeBuilding(building, plan);
    w.activate(building);
    ++built_;
}

double CityBlock::lots() const {
    if (!(lot >= kMinLot)) return 0;
    auto along = [&](float side) {
        return std::floor(std::clamp(side, 0.0f, kMaxSide) / static_cast<double>(lot));
    };
    return along(size.x) * along(size.z);
}

void CityBlock::registerClass(Registry& r) {
    r.addClass<CityBlock>("CityBlock")
        .field("size", &CityBlock::size)
        .range(0, kMaxSide)
        .field("lot", &CityBlock::lot)
        .range(kMinLot, 500)
        .field("minStoreys", &CityBlock::minStoreys)
        .range(1, 100)
        .field("maxStoreys", &CityBlock::maxStoreys)
        .range(1, 100)
        .field("storeyHeight", &CityBlock::storeyHeight)
        .range(0.5, 20)
        .field("palette", &CityBlock::palette)
        .field("seed", &CityBlock::seed)
        .field("clearance", &CityBlock::clearance)
        .range(0, 500)
        .field("style", &CityBlock::style)
        .generates([](const CityBlock& b) { return b.lots(); });
}

}  // namespace bl
