/*
 * Fills a level's roads with parked-in-lane cars when the scene wakes, each ready to drive off
 * under its own TrafficDriver. It first gathers the footprints that must stay free, then draws
 * random spots on the road map and keeps those that overlap none of them. Each accepted car adds
 * its own enlarged footprint to that list, so later cars are tested against earlier ones. One road
 * map is built for the whole batch and handed to each driver before its car is activated.
 */
#include "vehicle/CityTraffic.h"
#include "engine/PortableMath.h"
#include "packages/vehicle/CarDamage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Random.h"
#include "engine/World.h"
#include "generators/Footprint.h"
#include "generators/RoadMap.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "vehicle/TrafficDriver.h"

namespace bl {

namespace {

// Half the car's footprint in metres, used for the overlap test and, doubled, for the collider:
// 1.9 wide by 4.5 long.
constexpr float kCarHalfWidth = 0.95f;
constexpr float kCarHalfLength = 2.25f;
constexpr float kEndRoom = 15.0f;  // metres kept from a road's ends
constexpr int kTries = 12;         // places tried for each car

const std::vector<std::string>& defaultModels() {
    static const std::vector<std::string> models = {"hatchback_red", "hatchback_blue",
                                                    "saloon_white", "saloon_green"};
    return models;
}

const SceneObject& rootOf(const SceneObject& o) {
    const SceneObject* at = &o;
    while (at->parent()) at = at->parent();
    return *at;
}

}  // namespace

void CityTraffic::awake() {
    // Once cars are placed, a second call adds no more; a call that placed none may try again.
    if (placed_ > 0 || count <= 0) return;
    World& w = world();
    SceneObject& home = object();
    auto roads = std::make_shared<const RoadMap>(RoadMap::under(rootOf(home)));
    if (roads->empty()) return;

    // What a car must not be put on: the level's triggers and colliders, kept well clear of so
    // that none fires or is pushed at the start; and the places the data names.
    std::vector<Footprint> clear;
    for (Component* c : w.findAll(typeid(Collider))) {
        auto* collider = static_cast<Collider*>(c);
        const float margin = collider->fixedInPlace ? 1.0f : clearance;
        clear.push_back(footprintOf(collider->object(), Vec3(0), collider->size.x / 2 + margin,
                                    collider->size.z / 2 + margin));
    }
    for (const auto& place : avoid)
        if (SceneObject* o = place.get())
            clear.push_back(footprintOf(*o, Vec3(0), clearance, clearance));

    // The fallback list also keeps the remainder by names.size() further down from dividing by
    // zero.
    const std::vector<std::string>& names = models.empty() ? defaultModels() : models;
    Random32 random = Random32::spread(static_cast<uint32_t>(seed));
    const auto roadCount = static_cast<uint32_t>(roads->roads().size());
    // Kept within the data's range whoever set it (a script may).
    const int32_t cars = std::clamp(count, 0, kMaxCount);
    // A car that finds no free spot in kTries tries is left out, so crowded roads end up with
    // fewer than count.
    for (int32_t i = 0; i < cars; ++i) {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            // Every try draws the same numbers, so one blocked place moves only its own car.
            const int road = static_cast<int>(random.next() % roadCount);
            const float pick = random.unit();
            const int dir = (random.next() & 1u) ? 1 : -1;
            const float len = roads->length(road);
            // Too short to leave room at both ends: the try is spent. This also keeps a zero
            // length out of the divisions below.
            if (len < 2 * kEndRoom) continue;
            // On a 50 m road a pick of 0.25 gives 15 + 0.25 * 20 = 20 m along.
            const float along = kEndRoom + pick * (len - 2 * kEndRoom);
            const RoadMap::Road& r = roads->roads()[road];
            const float ux = (r.b.x - r.a.x) / len * static_cast<float>(dir);
            const float uz = (r.b.z - r.a.z) / len * static_cast<float>(dir);
            const float lane = r.halfWidth * 0.5f;
            const Vec3 centre = roads->pointOn(road, along);
            // Shifts the car to the right of its travel by half the road's half-width. Heading
            // along +z (ux 0, uz 1) with a half-width of 4, it sits 2 m towards +x, at yaw 0.
            const Vec3 at(centre.x + uz * lane, centre.y, centre.z - ux * lane);
            const float yaw = portable::atan2(ux, uz) * 57.29577951f;
            // Its foot with room for the other cars: no two start nose to tail.
            Footprint foot{at.x, at.z, uz, -ux, kCarHalfWidth, kCarHalfLength};
            if (std::any_of(clear.begin(), clear.end(),
                            [&](const Footprint& f) { return f.overlaps(foot); }))
                continue;

            SceneObject& car = w.createObject("Car" + std::to_string(placed_ + 1), &home);
            car.setPosition(at);
            car.setRotation(quatFromEuler(Vec3(0, yaw, 0)));
            auto* body = car.addComponent<RigidBody>();
            body->mass = 1200.0f;
            body->drag = 0.05f;
            auto* collider = car.addComponent<Collider>();
            collider->size = Vec3(2 * kCarHalfWidth, 1.5f, 2 * kCarHalfLength);
            car.addComponent<MeshRenderer>()->model = names[random.next() % names.size()];
            car.addComponent<CarDamage>();
            auto* driver = car.addComponent<TrafficDriver>();
            driver->speed = std::max(0.0f, speed) * random.between(0.85f, 1.1f);
            // Worked out unsigned, so a large seed wraps instead of overflowing a signed integer.
            // Seed 1 and i 2 give 7921.
            driver->seed = static_cast<int32_t>(static_cast<uint32_t>(seed) * 7919u +
                                                static_cast<uint32_t>(i));
            driver->setRoads(roads);
            // Comes after the components, speed, seed and roads are set, so that the car starts
            // complete.
            w.activate(car);
            ++placed_;
            // Grown by 3 m at each side and 12 m at each end: two cars in line in one lane start
            // with their centres at least 14.25 + 2.25 = 16.5 m apart.
            clear.push_back({at.x, at.z, uz, -ux, kCarHalfWidth + 3, kCarHalfLength + 12});
            break;
        }
    }
}

void CityTraffic::registerClass(Registry& r) {
    // The generated count uses the same clamp as awake, so it is the most cars that can be made,
    // not the number that found room.
    r.addClass<CityTraffic>("CityTraffic")
        .field("count", &CityTraffic::count)
        .range(0, kMaxCount)
        .field("seed", &CityTraffic::seed)
        .field("models", &CityTraffic::models)
        .field("speed", &CityTraffic::speed)
        .range(0, 60)
        .field("clearance", &CityTraffic::clearance)
        .range(0, 500)
        .field("avoid", &CityTraffic::avoid)
        .generates([](const CityTraffic& t) { return std::clamp(t.count, 0, kMaxCount); });
}

}  // namespace bl
