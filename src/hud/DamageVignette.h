#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"

namespace bl {

class Image;

// A red glow at the screen's edge on the side a shot came from, while the officer fights on foot:
// each hit lights it at full strength and it fades out over `seconds` of game time. A hit whose
// origin is not known lights every edge a little.
class DamageVignette : public Component {
public:
    static void registerClass(Registry& registry);
    void lateUpdate() override;

    // How strongly each edge glows for a shot from `toShooter` (any length; on the ground) when
    // the officer faces `forward`: 1 on the side it came from, shared between two sides for a
    // shot from a diagonal.
    struct Edges {
        float left = 0, right = 0, ahead = 0, behind = 0;
    };
    static Edges weigh(const Vec3& forward, const Vec3& toShooter);

    Ref<Image> left;
    Ref<Image> right;
    Ref<Image> ahead;   // the top edge
    Ref<Image> behind;  // the bottom edge
    float seconds = 0.9f;
    float strength = 0.85f;  // the glow's opacity just after a hit

private:
    void show(const Edges& edges);

    std::vector<Component*> found_;
};

}  // namespace bl
