#include "render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

namespace bl {

ShadowFit ShadowFit::fit(const ViewSlice& view, const Vec3& sunDirection, int resolution,
                         float casterReach) {
    const Vec3 forward = glm::normalize(view.forward);
    const Vec3 right = glm::normalize(glm::cross(view.up, forward));
    const Vec3 up = glm::cross(forward, right);
    const float tanY = std::tan(0.5f * view.fieldOfView);
    const float tanX = tanY * view.aspect;
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        float d = i < 4 ? view.nearClip : view.distance;
        float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        corners[static_cast<std::size_t>(i)] =
            view.eye + forward * d + right * (sx * tanX * d) + up * (sy * tanY * d);
    }
    // The sphere through the slice's far corners with its centre on the view axis: the
    // smallest that holds the whole slice and depends only on the view's shape.
    const float farHalf2 = (tanX * tanX + tanY * tanY) * view.distance * view.distance;
    float along = 0.5f * (view.distance + view.nearClip) +
                  0.5f * (farHalf2 - (tanX * tanX + tanY * tanY) * view.nearClip * view.nearClip) /
                      (view.distance - view.nearClip);
    along = std::clamp(along, view.nearClip, view.distance);
    const Vec3 centre = view.eye + forward * along;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);  // whole metres: the same box for slightly different views

    Vec3 sun = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vec3(0, -1, 0);
    // The light's up: north, unless the sun shines along it.
    const Vec3 lightUp = std::abs(sun.z) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    // The light looks along the sun from the origin; the box is placed in its space.
    const glm::mat4 lightView = glm::lookAtLH(Vec3(0), sun, lightUp);
    Vec3 c = Vec3(lightView * glm::vec4(centre, 1.0f));
    const int texels = std::max(resolution, 1);
    const float texel = 2.0f * radius / static_cast<float>(texels);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const glm::mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                        c.z - radius - casterReach, c.z + radius);
    return {projection * lightView, texel};
}

}  // namespace bl
