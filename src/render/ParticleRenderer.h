#pragma once

#include <string>

#include "render/DrawList.h"
#include "render/GlProgram.h"

namespace bl {

// Draws the world's particles (sparks, debris, smoke, dust, muzzle flashes, puffs) as quads
// turned to the camera, one instanced draw per kind: sparks and flashes add their light,
// smoke and dust are soft discs blended over what is behind them. Into the bound view, after
// the scene, against its depth.
class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool init(const char* glslPrefix, std::string& error);
    // The draw calls it made.
    int draw(const DrawList& list);

private:
    GlProgram program_;
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
};

}  // namespace bl
