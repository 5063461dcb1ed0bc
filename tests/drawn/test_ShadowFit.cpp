#include "render/ShadowFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace bl {
namespace {

// Where a world point lands in the shadow map, in texels.
glm::vec2 texelOf(const ShadowFit& fit, const Vec3& p, int resolution) {
    glm::vec4 clip = fit.viewProjection * glm::vec4(p, 1.0f);
    return (glm::vec2(clip) * 0.5f + 0.5f) * static_cast<float>(resolution);
}

struct Case {
    const char* name;
    Vec3 forward;
    Vec3 sun;
    float fieldOfView;
};

const Case kCases[] = {
    {"driving, sun from the south-west", {0, -0.2f, 1}, {-0.35f, -1, 0.45f}, 60},
    {"looking down, sun overhead", {0, -1, 0.01f}, {0, -1, 0}, 60},
    {"wide, low evening sun", {1, -0.1f, 0}, {-0.9f, -0.28f, 0.3f}, 100},
    {"sun shining north", {0, 0, 1}, {0, -0.05f, 1}, 45},
};

TEST(ShadowFit, TheWholeSliceOfTheViewIsInsideTheSunsBox) {
    for (const Case& c : kCases) {
        ViewSlice view;
        view.eye = {120, 4, -30};
        view.forward = glm::normalize(c.forward);
        view.up = std::abs(view.forward.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        view.fieldOfView = glm::radians(c.fieldOfView);
        view.aspect = 19.5f / 9.0f;
        view.distance = 60;
        ShadowFit fit = ShadowFit::fit(view, c.sun, 1024, 50);
        const Vec3 right = glm::normalize(glm::cross(view.up, view.forward));
        const Vec3 up = glm::cross(view.forward, right);
        float tanY = std::tan(0.5f * view.fieldOfView), tanX = tanY * view.aspect;
        float reach = 0.0f;  // how far out in the box the slice goes
        for (float d : {view.nearClip, 30.0f, view.distance})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    Vec3 p = view.eye + view.forward * d + right * (sx * tanX * d) +
                             up * (sy * tanY * d);
                    glm::vec4 clip = fit.viewProjection * glm::vec4(p, 1.0f);
                    for (int axis = 0; axis < 3; ++axis)
                        EXPECT_LE(std::abs(clip[axis]), 1.0f) << c.name << " at " << d;
                    reach = std::max({reach, std::abs(clip.x), std::abs(clip.y)});
                }
        // A caster between the slice and the sun, within the reach, is in the box as well.
        Vec3 caster = view.eye + view.forward * 10.0f - glm::normalize(c.sun) * 40.0f;
        glm::vec4 clip = fit.viewProjection * glm::vec4(caster, 1.0f);
        EXPECT_GE(clip.z, -1.0f) << c.name;
        // The box is not much larger than the slice: its texels are not wasted.
        EXPECT_GT(reach, 0.6f) << c.name;
        EXPECT_GT(fit.texelSize, 0.0f);
    }
}

TEST(ShadowFit, ShadowEdgesStayOnTheirTexelsWhileTheCameraMovesAndTurns) {
    const int resolution = 1024;
    const Vec3 sun(-0.35f, -1, 0.45f);
    const Vec3 post(130, 0, 0);  // a fixed point on the ground the shadows fall on
    ViewSlice view;
    view.eye = {128, 3, -20};
    view.forward = glm::normalize(Vec3(0, -0.15f, 1));
    view.fieldOfView = glm::radians(60.0f);
    view.aspect = 16.0f / 9.0f;
    ShadowFit first = ShadowFit::fit(view, sun, resolution, 50);
    glm::vec2 before = texelOf(first, post, resolution);
    // Small moves and turns, as from one frame to the next while driving.
    for (int step = 1; step <= 20; ++step) {
        view.eye += Vec3(0.013f, 0, 0.37f);
        float turn = 0.002f * static_cast<float>(step);
        view.forward = glm::normalize(Vec3(std::sin(turn), -0.15f, std::cos(turn)));
        ShadowFit next = ShadowFit::fit(view, sun, resolution, 50);
        EXPECT_FLOAT_EQ(next.texelSize, first.texelSize) << step;
        glm::vec2 now = texelOf(next, post, resolution);
        // The map moves under the point by whole texels only.
        for (int axis = 0; axis < 2; ++axis) {
            float moved = now[axis] - before[axis];
            EXPECT_NEAR(moved, std::round(moved), 0.02f) << step << " axis " << axis;
        }
    }
}

}  // namespace
}  // namespace bl
