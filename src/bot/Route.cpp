/*
 * Measures a line of points by distance along the ground, so that a place on it is a single
 * number. The constructor fills lengths_ beside points_, entry for entry; advance projects a
 * position onto the legs and raises progress_, while pointAt and nextTurn turn distances back into
 * points and corners. With fewer than two points advance does nothing and nextTurn finds no
 * corner.
 */
#include "bot/Route.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

// Heading of the way from `a` to `b`, degrees clockwise from +z.
float headingOf(const Vec3& a, const Vec3& b) {
    return portable::atan2(b.x - a.x, b.z - a.z) * 180.0f / 3.14159265f;
}

}  // namespace

Route::Route(std::vector<Vec3> points) {
    // Points on top of each other make no leg to follow.
    for (const Vec3& p : points)
        if (points_.empty() || groundDistance(points_.back(), p) > 0.5f) points_.push_back(p);
    float total = 0.0f;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total += groundDistance(points_[i - 1], points_[i]);
        lengths_.push_back(total);
    }
}

void Route::advance(const Vec3& at, float window) {
    if (empty()) return;
    float best = progress_, bestDistance = 1e30f;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const float start = lengths_[i], end = lengths_[i + 1];
        // Legs wholly behind the progress or past the window are skipped: with progress 30 and
        // window 40, only legs touching 30 to 70 m are tried.
        if (end < progress_ || start > progress_ + window) continue;
        const Vec3& a = points_[i];
        const Vec3& b = points_[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float leg = end - start;
        // The projection as a fraction of the leg; the constructor's 0.5 m spacing keeps the
        // divisor above zero.
        float t = ((at.x - a.x) * dx + (at.z - a.z) * dz) / (leg * leg);
        t = std::clamp(t, 0.0f, 1.0f);
        const float along = std::clamp(start + t * leg, progress_, progress_ + window);
        const float d = groundDistance(pointAt(along), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = along;
        }
    }
    progress_ = std::max(progress_, best);
}

Vec3 Route::pointAt(float distance) const {
    if (points_.empty()) return {};
    if (distance <= 0.0f || points_.size() == 1) return points_.front();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        if (distance > lengths_[i + 1]) continue;
        const float t = (distance - lengths_[i]) / (lengths_[i + 1] - lengths_[i]);
        const Vec3& a = points_[i];
        const Vec3& b = points_[i + 1];
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    return points_.back();
}

float Route::nextTurn(float within, float& distanceToIt) const {
    distanceToIt = within;
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        const float ahead = lengths_[i] - progress_;
        if (ahead < 0.0f) continue;
        if (ahead > within) break;
        float turn = headingOf(points_[i], points_[i + 1]) - headingOf(points_[i - 1], points_[i]);
        // Headings wrap at 180: a corner from 170 to -170 gives -340, which remainder brings back
        // to 20.
        turn = std::fabs(std::remainder(turn, 360.0f));
        if (turn < 10.0f) continue;
        distanceToIt = ahead;
        return turn;
    }
    return 0.0f;
}

}  // namespace bl
