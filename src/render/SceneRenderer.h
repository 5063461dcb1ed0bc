#pragma once

#include "render/Gl.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/GlProgram.h"
#include "render/ShadowFit.h"

namespace bl {

// Draws a DrawList with GL: the sky's gradient, the ground, then one instanced draw per
// primitive and surface. Lighting, fog, building windows and road markings are worked out in the
// shaders.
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
    // Draws what the list's polished floor mirrors into the bound framebuffer of `width` x
    // `height` pixels (before draw()); the draw calls it made.
    int drawReflection(const DrawList& list, int width, int height);
    // Draws into the bound framebuffer of `width` x `height` pixels, the floor mirroring the
    // texture `reflection` (0: the sky); the draw calls it made.
    int draw(const DrawList& list, int width, int height, GLuint reflection = 0);

private:
    struct Batch {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    // A stretch of one batch's instances that share a surface: one draw.
    struct SurfaceRun {
        int surface;
        GLint first;
        GLsizei count;
    };
    void makeBatch(Batch& batch, MeshShape shape);
    // Copies `data` into sorted_ ordered by surface; the runs of it, one draw each.
    const std::vector<SurfaceRun>& sortBySurface(const std::vector<float>& data);
    // Points the bound batch's per-instance attributes at instance `first` of its buffer.
    static void pointInstancesAt(GLint first);
    void setLookUniforms(const GlProgram& mesh, const DrawList& list);
    // The parts' program for one surface, built the first time it is asked for (nullptr and
    // the compiler's words in `error` when it does not build).
    GlProgram* meshProgram(int surface, bool shadows, bool mirrored, std::string& error);
    static int meshKey(int surface, bool shadows, bool mirrored);
    // Makes the surface's program current, with this frame's look; false when it cannot build.
    bool useMesh(int surface, const DrawList& list);
    // The list's parts: per primitive, one draw per run of a surface; the draw calls.
    int drawParts(const DrawList& list);
    // Writes this frame's instances into the bound array buffer.
    static void upload(const std::vector<float>& data);
    static void drawInstances(const Batch& batch, GLsizei count);
    // The bound target at `width` x `height`, cleared to the horizon with a fresh depth.
    static void clearTarget(const DrawList& list, int width, int height);

    void releaseShadowMap();

    struct MeshVariant {
        std::unique_ptr<GlProgram> program;
        int frame = -1;  // the frame whose look its uniforms hold
    };
    GlProgram sky_, depth_;
    std::string glslPrefix_;
    std::map<int, MeshVariant> meshes_;
    int frame_ = 0;
    bool mirroring_ = false;     // drawing what a polished floor mirrors
    Vec3 reflectionSize_{0.0f};  // uReflectionSize: one over the view's size, and whether it is
    std::array<Batch, kPrimitiveCount> batches_{};
    Batch ground_{};
    GLuint emptyVao_ = 0;
    std::vector<float> groundInstance_;
    std::vector<float> casterScratch_;  // a shape's seen parts and its casters from beside the view
    std::vector<std::uint32_t> order_;
    std::vector<float> sorted_;
    std::vector<SurfaceRun> runs_;
    GLuint shadowTexture_ = 0, shadowFbo_ = 0;
    int shadowResolution_ = 0, shadowMapSize_ = 0;
    float shadowDistance_ = 70.0f;
    bool shadowsDrawn_ = false;  // this frame's map is there
    ShadowFit shadowFit_;
};

}  // namespace bl
