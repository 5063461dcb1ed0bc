#pragma once

#include <vector>

#include "platform/Math.h"

namespace bl {

class World;

// The roads on screen as a network of centre lines, for finding a way from one place to
// another that keeps to the streets instead of cutting through the blocks between them. Roads
// that cross or meet (within a road's width) are joined there.
class RoadMap {
public:
    struct Road {
        Vec3 a, b;  // the ends of its centre line
        float halfWidth = 6.0f;
    };

    RoadMap() = default;
    explicit RoadMap(std::vector<Road> roads);
    // Every road surface shown in the world now.
    static RoadMap ofWorld(World& world);

    bool empty() const { return roads_.empty(); }
    // The way from `from` to `to`: onto the nearest road, along the roads by the shortest
    // way, and off the road nearest `to`. Just the two points when there are no roads.
    std::vector<Vec3> way(const Vec3& from, const Vec3& to) const;

private:
    struct Stop {
        float along;  // metres from the road's end a
        int node;
    };
    // The nearest point of any road to `p`: the road and how far along it.
    int nearestRoad(const Vec3& p, float& along) const;
    Vec3 pointOn(int road, float along) const;
    int addNode(int road, float along);

    std::vector<Road> roads_;
    std::vector<Vec3> nodes_;
    std::vector<std::vector<Stop>> stops_;  // the nodes on each road
};

}  // namespace bl
