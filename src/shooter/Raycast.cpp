/*
 * Finds the first thing a shot or look meets, through one of three sources tried in a fixed order.
 * The installed function is shared by all callers and replaces the other two entirely, even when
 * it reports no hit. The fallback over collider boxes flattens the ray, turns it into each box's
 * frame and keeps the nearest entry distance.
 */
#include "shooter/Raycast.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/physics/PhysicsBackend.h"

namespace bl {

namespace {

Raycast& installed() {
    static Raycast raycast;
    return raycast;
}

// The entry distance of a ray (origin o, unit direction d in x, z) into a box of half sizes
// (hx, hz) centred at the origin, or a negative number when it misses.
float slab(float ox, float oz, float dx, float dz, float hx, float hz) {
    // Starting at zero makes an origin inside the box count as a hit at distance 0, and a box
    // wholly behind the ray a miss, since its far end is negative.
    float near = 0.0f;
    float far = std::numeric_limits<float>::max();
    const float o[2] = {ox, oz}, d[2] = {dx, dz}, h[2] = {hx, hz};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this pair of faces would divide by almost zero; it can hit only if it
        // already runs between them.
        if (std::fabs(d[axis]) < 1e-8f) {
            if (std::fabs(o[axis]) > h[axis]) return -1.0f;
            continue;
        }
        // From z = -5 heading +z into a half size of 1, the faces lie at 4 and 6, so the entry is
        // 4.
        float t1 = (-h[axis] - o[axis]) / d[axis];
        float t2 = (h[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return -1.0f;
    }
    return near;
}

}  // namespace

std::optional<RayHit> castShooterRay(const Vec3& from, const Vec3& direction, float range,
                                     const SceneObject* ignore) {
    if (installed()) return installed()(from, direction, range, ignore);
    if (PhysicsBackend::current()) {
        RaycastHit hit;
        if (!Physics::raycast(from, direction, range, hit, false, ignore)) return std::nullopt;
        return RayHit{hit.object, hit.point, hit.distance};
    }
    if (!World::hasCurrent()) return std::nullopt;
    return raycastColliders(World::current(), from, direction, range, ignore);
}

void setShooterRaycast(Raycast raycast) {
    installed() = std::move(raycast);
}

std::optional<RayHit> raycastColliders(World& world, const Vec3& from, const Vec3& direction,
                                       float range, const SceneObject* ignore) {
    Vec3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    // A vertical direction leaves nothing to normalise; the negated test also turns away a NaN
    // range.
    if (length < 1e-6f || !(range > 0.0f)) return std::nullopt;
    flat /= length;
    std::optional<RayHit> best;
    for (Component* c : world.findAll(typeid(Collider))) {
        auto* collider = static_cast<Collider*>(c);
        SceneObject& o = collider->object();
        if (collider->isTrigger || &o == ignore || !collider->isActiveAndEnabled()) continue;
        // Into the box's own frame: undo its yaw.
        const Quat undo = glm::inverse(o.rotation());
        const Vec3 local = undo * (from - o.position());
        const Vec3 dir = undo * flat;
        // Rotation keeps lengths, so for a box turned only by yaw the result is a distance along
        // the world ray too.
        const float t = slab(local.x, local.z, dir.x, dir.z, std::fabs(collider->size.x) * 0.5f,
                             std::fabs(collider->size.z) * 0.5f);
        if (t < 0.0f || t > range) continue;
        if (best && t >= best->distance) continue;
        best = RayHit{&o, from + flat * t, t};
    }
    return best;
}

}  // namespace bl
