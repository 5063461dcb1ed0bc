#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/Math.h"
#include "fx/ParticleField.h"
#include "render/Primitives.h"
#include "render/ShadowFit.h"

namespace bl {

// The renderer's own surfaces, after the scene's (Surface): the pavement it lays beside each
// road, and the endless ground.
constexpr int kPavementSurface = 20;
constexpr int kGroundSurface = 21;
constexpr int kGlowSurface = 22;  // a pool of light on the ground under a lamp
constexpr int kCrackedGlassSurface = 23;

// How the drawn view's light is put on the screen: the scene's colour grade.
struct ColourGrade {
    float exposure = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
    Vec3 tint{1, 1, 1};
    float vignette = 0.0f;  // how much darker the corners are
};

// One frame of the 3D scene as plain numbers, ready for the GPU: what the camera sees, the
// scene's look, and every visible part, batched by primitive so that each batch is one
// instanced draw.
struct DrawList {
    // Per instance: the part's placement (a 4 x 4 matrix of rotation and translation, by
    // columns), its size, its colour and its surface (MeshRenderer's Surface as a number).
    static constexpr int kFloatsPerInstance = 16 + 3 + 4;
    // Per particle: its position and size, its colour and opacity.
    static constexpr int kFloatsPerParticle = 8;
    // Sparks and flashes add their light; the rest blend over what is behind them.
    static bool particleGlows(std::size_t kind) {
        return kind == static_cast<std::size_t>(ParticleKind::Spark) ||
               kind == static_cast<std::size_t>(ParticleKind::MuzzleFlash);
    }

    bool hasCamera = false;
    glm::mat4 viewProjection{1.0f};
    Vec3 eye{0, 0, 0};
    float farClip = 1000.0f;
    ViewSlice view;  // the camera's view, for fitting the sun's shadows to it

    Vec3 sunDirection{0, -1, 0};
    Vec3 sunColour{1, 1, 1};
    Vec3 ambient{0.4f, 0.4f, 0.4f};
    Vec3 skyTop{0.2f, 0.4f, 0.8f};
    Vec3 skyHorizon{0.8f, 0.9f, 1.0f};
    float fogStart = 100, fogEnd = 800;
    bool ground = true;
    Vec3 groundColour{0.4f, 0.6f, 0.3f};
    ColourGrade grade;
    float lights = 0.0f;  // how much lit windows and lamps glow (evening, night)
    float time = 0.0f;    // the game's seconds, for what moves on its own (water)

    std::array<std::vector<float>, kPrimitiveCount> instances;
    // What the camera does not see but whose shadow may fall into the shadowed part of its
    // view (a building just beside the picture): drawn into the sun's shadow map only.
    std::array<std::vector<float>, kPrimitiveCount> casters;
    // Pools of lamplight on the ground (planes, added to what is under them), when lights glow.
    std::vector<float> glows;
    // The particles in view, by kind: one draw each.
    std::array<std::vector<float>, kParticleKinds> particles;
    int culled = 0;  // parts left out because the camera cannot see them

    void clear() {
        for (auto& batch : instances) batch.clear();
        for (auto& batch : casters) batch.clear();
        glows.clear();
        for (auto& kind : particles) kind.clear();
        culled = 0;
        hasCamera = false;
    }
    std::size_t instanceCount(int shape) const {
        return instances[static_cast<std::size_t>(shape)].size() / kFloatsPerInstance;
    }
    std::size_t casterCount(int shape) const {
        return casters[static_cast<std::size_t>(shape)].size() / kFloatsPerInstance;
    }
    // The draws this list costs: the sky, the ground, and one per surface in each batch.
    int drawCalls() const {
        int calls = 1 + (hasCamera && ground ? 1 : 0);
        if (!hasCamera) return calls;
        for (const auto& batch : instances) {
            std::uint64_t surfaces = 0;
            for (std::size_t at = kFloatsPerInstance - 1; at < batch.size();
                 at += kFloatsPerInstance)
                surfaces |= std::uint64_t{1} << (static_cast<unsigned>(batch[at] + 0.5f) & 63u);
            calls += std::popcount(surfaces);
        }
        for (const auto& kind : particles) calls += kind.empty() ? 0 : 1;
        return calls + (glows.empty() ? 0 : 1);
    }
};

}  // namespace bl
