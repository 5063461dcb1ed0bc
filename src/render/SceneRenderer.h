#pragma once

#include "render/Gl.h"

#include <array>
#include <string>

#include "render/DrawList.h"
#include "render/GlProgram.h"

namespace bl {

// Draws a DrawList with GL: the sky's gradient, the ground, then one instanced draw per
// primitive. Lighting, fog, building windows and road markings are worked out in the shaders.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs the GL context current; false with the reason when the shaders do not build.
    bool init(const char* glslPrefix, std::string& error);
    // Draws into the bound framebuffer of `width` x `height` pixels; the draw calls it made.
    int draw(const DrawList& list, int width, int height);

private:
    struct Batch {
        GLuint vao = 0, vertices = 0, instances = 0;
        GLsizei vertexCount = 0;
    };
    void makeBatch(Batch& batch, MeshShape shape);
    void setLookUniforms(const DrawList& list);
    // Writes this frame's instances into the bound array buffer.
    static void upload(const std::vector<float>& data);

    GlProgram mesh_, sky_;
    std::array<Batch, kPrimitiveCount> batches_{};
    Batch ground_{};
    GLuint emptyVao_ = 0;
    std::vector<float> groundInstance_;
};

}  // namespace bl
