#pragma once

#include <vector>

#include "engine/Math.h"

namespace bl {

// A line of points on the ground (x, z) that the autoplay drives along, with how far along it
// the car has come. Progress only moves forward, so a car that swings wide near an earlier leg
// is not drawn back to it.
class Route {
public:
    Route() = default;
    explicit Route(std::vector<Vec3> points);

    bool empty() const { return points_.size() < 2; }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    float progress() const { return progress_; }

    // Moves the progress to the point of the route nearest `at`, looking no further than
    // `window` metres ahead of where it was.
    void advance(const Vec3& at, float window = 40.0f);
    // The point `distance` metres along the route (clamped to its ends).
    Vec3 pointAt(float distance) const;
    // The turn, in degrees (0 to 180), at the first corner within `within` metres ahead of the
    // progress, and the distance to it; 0 and `within` when the way ahead is straight.
    float nextTurn(float within, float& distanceToIt) const;

private:
    std::vector<Vec3> points_;
    std::vector<float> lengths_;  // distance from the start to each point
    float progress_ = 0.0f;
};

}  // namespace bl
