/*
 * Each frame takes the officer's last hit, turns its direction into four edge weights, scales them
 * by the time left and writes them to the images as opacity. The weights start at zero and are
 * written even with no officer or recent hit, which is what puts the glow out.
 */
#include "hud/DamageVignette.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/shooter/ShooterPlayer.h"
#include "ui/Widgets.h"

namespace bl {

DamageVignette::Edges DamageVignette::weigh(const Vec3& forward, const Vec3& toShooter) {
    // On the ground: the officer's right is its forward turned a quarter to the right.
    const float facing = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const float length = std::sqrt(toShooter.x * toShooter.x + toShooter.z * toShooter.z);
    // Negated comparisons also catch NaN. With no usable direction, each edge gets half.
    if (!(facing > 1e-4f) || !(length > 1e-4f) || !std::isfinite(facing * length))
        return {0.5f, 0.5f, 0.5f, 0.5f};
    const float front = (toShooter.x * forward.x + toShooter.z * forward.z) / (facing * length);
    // Positive means right: facing +z, a shot from +x gives 1. One from (1, 0, 1) gives about 0.71
    // both here and in front.
    const float side = (toShooter.x * forward.z - toShooter.z * forward.x) / (facing * length);
    return {std::max(0.0f, -side), std::max(0.0f, side), std::max(0.0f, front),
            std::max(0.0f, -front)};
}

void DamageVignette::show(const Edges& edges) {
    auto glow = [&](const Ref<Image>& edge, float weight) {
        Image* image = edge.get();
        if (!image) return;
        Colour c = image->colour();
        // Only the opacity changes, so the tint set on the image is kept.
        c.a = std::clamp(weight, 0.0f, 1.0f);
        image->setColour(c);
        // Nothing to draw at no strength: the picture steps aside.
        const bool drawn = c.a > 0.004f;
        if (image->enabled() != drawn) image->setEnabled(drawn);
    };
    glow(left, edges.left);
    glow(right, edges.right);
    glow(ahead, edges.ahead);
    glow(behind, edges.behind);
}

void DamageVignette::lateUpdate() {
    World& w = world();
    const ShooterPlayer* officer = nullptr;
    w.findAll(typeid(ShooterPlayer), found_);
    // With several active officers, the last one found counts.
    for (Component* c : found_)
        if (c->isActiveAndEnabled()) officer = static_cast<ShooterPlayer*>(c);
    Edges edges;
    if (officer) {
        const ShooterPlayer::HitTaken& hit = officer->lastHitTaken();
        const double since = w.clock().gameTime - hit.at;
        // A negative hit time counts as no hit, and the check on `seconds` guards the division
        // below.
        if (hit.at >= 0 && since >= 0 && seconds > 0 && since < seconds) {
            // With the default values, 0.45 s after a hit this is 0.85 * (1 - 0.5) = 0.425.
            const float fade = strength * (1.0f - static_cast<float>(since) / seconds);
            const SceneObject& self = officer->object();
            const Vec3 forward = self.rotation() * Vec3(0, 0, 1);
            edges = hit.fromKnown ? weigh(forward, hit.from - self.position())
                                  : Edges{0.5f, 0.5f, 0.5f, 0.5f};
            edges.left *= fade;
            edges.right *= fade;
            edges.ahead *= fade;
            edges.behind *= fade;
        }
    }
    show(edges);
}

void DamageVignette::registerClass(Registry& r) {
    r.addClass<DamageVignette>("DamageVignette")
        .field("left", &DamageVignette::left)
        .field("right", &DamageVignette::right)
        .field("ahead", &DamageVignette::ahead)
        .field("behind", &DamageVignette::behind)
        .field("seconds", &DamageVignette::seconds)
        .field("strength", &DamageVignette::strength);
}

}  // namespace bl
