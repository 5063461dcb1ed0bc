#pragma once

#include <glm/mat4x4.hpp>

#include "engine/Math.h"

namespace bl {

// The part of the camera's view that gets sun shadows: from the near plane out to `distance`.
struct ViewSlice {
    Vec3 eye{0, 0, 0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    float fieldOfView = 1.0f;  // vertical, radians
    float aspect = 1.0f;
    float nearClip = 0.3f;
    float distance = 60.0f;
};

// The sun's view for a shadow map of `resolution` texels square: an orthographic box around
// the slice's bounding sphere, so its size never changes as the camera turns, with its centre
// moved to whole texels, so that shadow edges stay put while the camera moves. It reaches
// `casterReach` metres further towards the sun than the sphere, for what casts into it from
// outside the view.
struct ShadowFit {
    glm::mat4 viewProjection{1.0f};
    float texelSize = 0.0f;  // metres a texel covers

    static ShadowFit fit(const ViewSlice& view, const Vec3& sunDirection, int resolution,
                         float casterReach);
};

}  // namespace bl
