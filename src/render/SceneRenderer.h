#pragma once

#include "render/Gl.h"

#include <array>
#include <string>

#include "render/DrawList.h"
#include "render/GlProgram.h"
#include "render/ShadowFit.h"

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
    // The sun's shadow map's texels square (0: no shadows), and how far from the camera
    // shadows are drawn.
    void setShadows(int resolution, float distance);
    // Draws the sun's view of the list into the shadow map (before draw()); the draw calls.
    int drawShadows(const DrawList& list);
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

    void releaseShadowMap();

    GlProgram mesh_, sky_, depth_;
    std::array<Batch, kPrimitiveCount> batches_{};
    Batch ground_{};
    GLuint emptyVao_ = 0;
    std::vector<float> groundInstance_;
    std::vector<float> casterScratch_;  // a shape's seen parts and its casters from beside the view
    GLuint shadowTexture_ = 0, shadowFbo_ = 0;
    int shadowResolution_ = 0, shadowMapSize_ = 0;
    float shadowDistance_ = 70.0f;
    bool shadowsDrawn_ = false;  // this frame's map is there
    ShadowFit shadowFit_;
};

}  // namespace bl
