#pragma once

#include <vector>

#include "engine/Math.h"

namespace bl {

class SceneObject;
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
    // A place on the network: a road and how far along it from its end a, in metres.
    struct Place {
        int road;
        float along;
    };
    // A node on a road: a junction with other roads or one of the road's ends.
    struct Stop {
        float along;  // metres from the road's end a
        int node;
    };

    RoadMap() = default;
    explicit RoadMap(std::vector<Road> roads);
    // Every road surface shown in the world now.
    static RoadMap ofWorld(World& world);
    // Every road surface in `root`'s subtree (a district), shown or not.
    static RoadMap under(const SceneObject& root);

    const std::vector<Road>& roads() const { return roads_; }
    float length(int road) const;
    Vec3 pointOn(int road, float along) const;
    // The nodes on a road, in order along it.
    const std::vector<Stop>& stopsOn(int road) const { return stops_[road]; }
    // Where each road passes through the junction at `node` (the node's own road included),
    // counting the nodes within a few metres of it as the same place.
    const std::vector<Place>& placesAt(int node) const { return places_[node]; }
    // Whether other roads meet at `node`, rather than the road just ending there.
    bool isJunction(int node) const;

    bool empty() const { return roads_.empty(); }
    // The way from `from` to `to`: onto the nearest road, along the roads by the shortest
    // way, and off the road nearest `to`. Just the two points when there are no roads.
    std::vector<Vec3> way(const Vec3& from, const Vec3& to) const;

    // The nearest point of any road to `p`: the road and how far along it; -1 with no roads.
    int nearestRoad(const Vec3& p, float& along) const;
    // For each road, the number of the network it belongs to: roads that meet, directly or
    // through others, share one.
    std::vector<int> networks() const;

private:
    int addNode(int road, float along);

    std::vector<Road> roads_;
    std::vector<Vec3> nodes_;
    std::vector<std::vector<Stop>> stops_;    // the nodes on each road
    std::vector<std::vector<Place>> places_;  // the roads through each node
};

}  // namespace bl
