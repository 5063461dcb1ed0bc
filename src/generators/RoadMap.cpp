/*
 * Turns road surfaces into a graph and searches it, measuring all distances in the ground plane, x
 * and z. Construction gives each road a node at both ends, adds one shared node where two centre
 * lines cross, sorts each road's nodes by distance, and then records which roads pass through each
 * place. That order matters, since the later lookups read the finished lists. A route query works
 * on a copy of the graph with two extra nodes, so the map itself stays unchanged.
 */
#include "generators/RoadMap.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "look/MeshRenderer.h"

namespace bl {

namespace {

float lengthOf(const RoadMap::Road& r) {
    return portable::hypot(r.b.x - r.a.x, r.b.z - r.a.z);
}

// Nodes this close are one junction.
constexpr float kSamePlace = 3.0f;

// The centre line of a road surface, along its object's z axis.
RoadMap::Road roadOf(const MeshRenderer& mesh) {
    // Only the yaw counts, so a sloping road is treated as level at its centre's height. A surface
    // 100 long at yaw 90 runs from 50 below its centre's x to 50 above it.
    const SceneObject& o = mesh.object();
    const float yaw = o.eulerAngles().y * 3.14159265f / 180.0f;
    const float half = mesh.size.z / 2;
    const Vec3 centre = o.position();
    const Vec3 along{portable::sin(yaw) * half, 0, portable::cos(yaw) * half};
    return {{centre.x - along.x, centre.y, centre.z - along.z},
            {centre.x + along.x, centre.y, centre.z + along.z},
            mesh.size.x / 2};
}

// The cast is unchecked: callers pass only components already known to be a MeshRenderer.
bool isRoad(const Component* c) {
    return static_cast<const MeshRenderer*>(c)->surface == Surface::Road;
}

}  // namespace

RoadMap::RoadMap(std::vector<Road> roads) : roads_(std::move(roads)) {
    // addNode writes into the road's own list, so the lists must exist before the first node does.
    stops_.resize(roads_.size());
    for (std::size_t i = 0; i < roads_.size(); ++i) {
        addNode(static_cast<int>(i), 0.0f);
        addNode(static_cast<int>(i), lengthOf(roads_[i]));
    }
    // Junctions: where two centre lines cross, or would within the other road's width.
    for (std::size_t i = 0; i < roads_.size(); ++i) {
        for (std::size_t j = i + 1; j < roads_.size(); ++j) {
            const Road& p = roads_[i];
            const Road& q = roads_[j];
            const float rx = p.b.x - p.a.x, rz = p.b.z - p.a.z;
            const float sx = q.b.x - q.a.x, sz = q.b.z - q.a.z;
            // Solves p.a + t*r = q.a + u*s. With p from (0, 0) to (100, 0) and q from (50, -20) to
            // (50, 80), cross is 10000, t is 0.5 and u is 0.2: they meet 50 m along p and 20 m
            // along q.
            const float cross = rx * sz - rz * sx;
            // A road of no length also gives zero here, which keeps the divisions by lp and lq
            // below from dividing by zero. Roads lying end to end get no shared node; they are
            // joined later if their ends are near enough.
            if (std::fabs(cross) < 1e-6f) continue;  // parallel
            const float qx = q.a.x - p.a.x, qz = q.a.z - p.a.z;
            const float t = (qx * sz - qz * sx) / cross;
            const float u = (qx * rz - qz * rx) / cross;
            const float lp = lengthOf(p), lq = lengthOf(q);
            // The reach is a fraction of the road's own length: for a 100 m road meeting one of
            // half width 6, (6 + 2) / 100 lets t run from -0.08 to 1.08.
            const float reachP = (q.halfWidth + 2.0f) / lp, reachQ = (p.halfWidth + 2.0f) / lq;
            if (t < -reachP || t > 1 + reachP || u < -reachQ || u > 1 + reachQ) continue;
            // A crossing just past an end is pulled back to that end. The node is placed on road
            // i, and road j shares its index, so its position can lie a little off j's centre
            // line.
            const int node = addNode(static_cast<int>(i), std::clamp(t, 0.0f, 1.0f) * lp);
            stops_[j].push_back({std::clamp(u, 0.0f, 1.0f) * lq, node});
        }
    }
    for (auto& stops : stops_)
        std::sort(stops.begin(), stops.end(),
                  [](const Stop& x, const Stop& y) { return x.along < y.along; });
    places_.resize(nodes_.size());
    // One road can be listed twice for a node, for example when its end lies within kSamePlace of
    // a crossing, so readers who want each road once must skip repeats.
    for (std::size_t road = 0; road < stops_.size(); ++road)
        for (const Stop& stop : stops_[road])
            for (std::size_t n = 0; n < nodes_.size(); ++n)
                if (static_cast<int>(n) == stop.node ||
                    portable::hypot(nodes_[n].x - nodes_[stop.node].x,
                                    nodes_[n].z - nodes_[stop.node].z) < kSamePlace)
                    places_[n].push_back({static_cast<int>(road), stop.along});
}

RoadMap RoadMap::ofWorld(World& world) {
    std::vector<Road> roads;
    for (Component* c : world.findAll(typeid(MeshRenderer)))
        if (isRoad(c) && c->object().activeInHierarchy())
            roads.push_back(roadOf(*static_cast<MeshRenderer*>(c)));
    return RoadMap(std::move(roads));
}

RoadMap RoadMap::under(const SceneObject& root) {
    std::vector<Road> roads;
    std::vector<const SceneObject*> open{&root};
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        if (auto* mesh = o->getComponent<MeshRenderer>(); mesh && isRoad(mesh))
            roads.push_back(roadOf(*mesh));
        // Pushed in reverse so that children come off the stack in their own order. RoadMarkings
        // pairs colours with road indices by walking the tree the same way, so the two orders must
        // stay equal.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            open.push_back(*it);
    }
    return RoadMap(std::move(roads));
}

float RoadMap::length(int road) const {
    return lengthOf(roads_[road]);
}

// The list holds at least the node's own road, so front() is valid. Several places on one road do
// not make a junction.
bool RoadMap::isJunction(int node) const {
    const std::vector<Place>& places = places_[node];
    return std::any_of(places.begin(), places.end(),
                       [&](const Place& p) { return p.road != places.front().road; });
}

// Leaves the road's stops unsorted and places_ unextended; the caller must sort before relying on
// the order.
int RoadMap::addNode(int road, float along) {
    nodes_.push_back(pointOn(road, along));
    const int node = static_cast<int>(nodes_.size()) - 1;
    stops_[road].push_back({along, node});
    return node;
}

// Does not clamp: a distance past the end gives a point beyond it. The height is that of end a
// throughout.
Vec3 RoadMap::pointOn(int road, float along) const {
    const Road& r = roads_[road];
    const float t = along / std::max(lengthOf(r), 1e-6f);
    return {r.a.x + (r.b.x - r.a.x) * t, r.a.y, r.a.z + (r.b.z - r.a.z) * t};
}

// On a tie the road with the lower index wins, and `along` is left untouched when there are no
// roads.
int RoadMap::nearestRoad(const Vec3& p, float& along) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < roads_.size(); ++i) {
        const Road& r = roads_[i];
        const float len = lengthOf(r);
        // Projects p onto the centre line. For a road from (0, 0) to (100, 0) and p at (30, 5), t
        // is 3000 / 10000 = 0.3, so the nearest point is 30 m along and 5 m away.
        const float t = std::clamp(
            ((p.x - r.a.x) * (r.b.x - r.a.x) + (p.z - r.a.z) * (r.b.z - r.a.z)) / (len * len), 0.0f,
            1.0f);
        const Vec3 on = pointOn(static_cast<int>(i), t * len);
        const float d = portable::hypot(p.x - on.x, p.z - on.z);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            along = t * len;
        }
    }
    return best;
}

// A flood fill from each road not yet numbered, so networks are numbered from 0 in the order of
// their first road.
std::vector<int> RoadMap::networks() const {
    std::vector<int> network(roads_.size(), -1);
    int next = 0;
    for (std::size_t first = 0; first < roads_.size(); ++first) {
        if (network[first] >= 0) continue;
        std::vector<int> open = {static_cast<int>(first)};
        network[first] = next;
        while (!open.empty()) {
            const int road = open.back();
            open.pop_back();
            for (const Stop& stop : stops_[road])
                for (const Place& place : places_[stop.node])
                    if (network[place.road] < 0) {
                        // Numbered when pushed, not when popped, so no road enters the open list
                        // twice.
                        network[place.road] = next;
                        open.push_back(place.road);
                    }
        }
        ++next;
    }
    return network;
}

std::vector<Vec3> RoadMap::way(const Vec3& from, const Vec3& to) const {
    if (roads_.empty()) return {from, to};
    float alongFrom = 0, alongTo = 0;
    const int roadFrom = nearestRoad(from, alongFrom);
    const int roadTo = nearestRoad(to, alongTo);
    // The two ends join the network as nodes of their roads, on a copy made for this way.
    RoadMap map = *this;
    // The copy's places_ does not cover these two nodes; the search below uses only stops_ and
    // nodes_.
    const int start = map.addNode(roadFrom, alongFrom);
    const int goal = map.addNode(roadTo, alongTo);
    const std::size_t n = map.nodes_.size();
    std::vector<std::vector<std::pair<int, float>>> links(n);
    for (auto& stops : map.stops_) {
        std::sort(stops.begin(), stops.end(),
                  [](const Stop& x, const Stop& y) { return x.along < y.along; });
        // Only neighbours along a road are linked: stops at 0, 40 and 100 m give links of 40 and
        // 60, and longer runs add up from these.
        for (std::size_t k = 1; k < stops.size(); ++k) {
            const float d = stops[k].along - stops[k - 1].along;
            links[stops[k].node].push_back({stops[k - 1].node, d});
            links[stops[k - 1].node].push_back({stops[k].node, d});
        }
    }
    // A junction is one place: every node within a few metres of another is linked to it.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const float d = portable::hypot(map.nodes_[i].x - map.nodes_[j].x,
                                            map.nodes_[i].z - map.nodes_[j].z);
            if (d < kSamePlace) {
                links[i].push_back({static_cast<int>(j), d});
                links[j].push_back({static_cast<int>(i), d});
            }
        }
    // Dijkstra over a few dozen nodes: a plain scan for the nearest open node will do.
    std::vector<float> cost(n, std::numeric_limits<float>::max());
    std::vector<int> previous(n, -1);
    std::vector<bool> done(n, false);
    cost[start] = 0;
    for (;;) {
        int next = -1;
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i] && cost[i] < std::numeric_limits<float>::max() &&
                (next < 0 || cost[i] < cost[next]))
                next = static_cast<int>(i);
        // Either nothing more can be reached, or the goal is the cheapest open node and its cost
        // can no longer drop.
        if (next < 0 || next == goal) break;
        done[next] = true;
        for (const auto& [other, d] : links[next])
            if (cost[next] + d < cost[other]) {
                cost[other] = cost[next] + d;
                previous[other] = next;
            }
    }
    // The ends lie on networks that do not meet, so the result is the straight line.
    if (cost[goal] == std::numeric_limits<float>::max()) return {from, to};
    std::vector<Vec3> way{to};
    // Walks back from the goal; the start has no previous node, and its -1 ends the loop. The list
    // is built from `to` backwards and then reversed.
    for (int at = goal; at >= 0; at = previous[at]) way.push_back(map.nodes_[at]);
    way.push_back(from);
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace bl
