#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// The everyday traffic of a district, written as a few numbers instead of car by car. When its
// object is first active it reads the roads of its level (the Road surfaces under its root
// object) and puts `count` civilian cars on them, each in the right-hand lane facing the way it
// drives, with a body, a collider, a model of `models` and a TrafficDriver. No car is put within
// `clearance` of a trigger, a collider, another car or a place of `avoid` (start points, the
// stage of a cutscene). The cars carry no tag: to the game a bump is just a bump. The same seed
// and scene always make the same cars.
class CityTraffic : public Component {
public:
    void awake() override;
    static void registerClass(Registry& registry);

    int32_t count = 4;
    int32_t seed = 1;
    std::vector<std::string> models;  // data/models/ names; empty: the civilian cars
    float speed = 10.0f;              // cruising speed, m/s (each car a little off it)
    float clearance = 20.0f;
    std::vector<Ref<SceneObject>> avoid;

    // How many cars it made (0 until it is first active).
    int32_t placed() const { return placed_; }

    // The most cars one district's traffic makes (the scene data's range of `count`).
    static constexpr int32_t kMaxCount = 100;

private:
    int32_t placed_ = 0;
};

}  // namespace bl
