/*
 * Draws the particle batches of a DrawList as camera-facing quads. init() must succeed first: it
 * builds the program and records the vertex layout in one vertex array. draw() then sets the
 * shared state at the first kind that has particles, streams each kind through the same instance
 * buffer and puts blending and depth writes back at the end.
 */
#include "render/ParticleRenderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace bl {

namespace {

// Corners run from -1 to 1, so half the size scales them: a particle of size 2 reaches 1 unit from
// its centre along each axis.
const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPlace;   // position, size
layout(location = 2) in vec4 iColour;  // colour, opacity
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vCorner = aCorner;
    vColour = iColour;
    vec3 at = iPlace.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * iPlace.w);
    gl_Position = uViewProjection * vec4(at, 1.0);
}
)";

// Cuts the quad to a disc and fades its rim. Soft kinds start fading at 0.2 of the radius, the
// others at 0.6, so at 0.8 a spark still has half its opacity.
const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColour;
uniform float uSoft;
out vec4 fragColour;
const float kViewEncode = 0.5;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    float edge = uSoft > 0.5 ? 1.0 - smoothstep(0.2, 1.0, r) : 1.0 - smoothstep(0.6, 1.0, r);
    float a = vColour.a * edge;
    // Premultiplied: the same output blends over (smoke) or adds (sparks).
    fragColour = vec4(vColour.rgb * a * kViewEncode, a);
}
)";

}  // namespace

ParticleRenderer::~ParticleRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (corners_) glDeleteBuffers(1, &corners_);
    if (instances_) glDeleteBuffers(1, &instances_);
}

bool ParticleRenderer::init(const char* glslPrefix, std::string& error) {
    if (!program_.build(glslPrefix, kVertex, kFragment, error)) return false;
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The eight floats of a particle feed two vec4 attributes. Their divisor of 1 advances them
    // once per quad, while the corner attribute advances per vertex. A change to
    // kFloatsPerParticle needs these offsets changed too.
    constexpr GLsizei kStride = DrawList::kFloatsPerParticle * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

int ParticleRenderer::draw(const DrawList& list) {
    if (!list.hasCamera) return 0;
    int calls = 0;
    const Vec3 forward = glm::normalize(list.view.forward);
    // Right and up are rebuilt perpendicular to the view direction, so the quads face the camera
    // squarely even when the view's up is tilted against forward.
    const Vec3 right = glm::normalize(glm::cross(list.view.up, forward));
    const Vec3 up = glm::cross(forward, right);
    for (std::size_t kind = 0; kind < list.particles.size(); ++kind) {
        const auto& data = list.particles[kind];
        if (data.empty()) continue;
        if (calls == 0) {
            program_.use();
            glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(list.viewProjection));
            glUniform3f(program_.uniform("uRight"), right.x, right.y, right.z);
            glUniform3f(program_.uniform("uUp"), up.x, up.y, up.z);
            glBindVertexArray(vao_);
            glBindBuffer(GL_ARRAY_BUFFER, instances_);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            // Particles are tested against the scene's depth but do not write their own; otherwise
            // a nearer disc's faint rim would cut out the particles drawn after it.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
        }
        const bool glows = DrawList::particleGlows(kind);
        glBlendFunc(GL_ONE, glows ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(program_.uniform("uSoft"), glows ? 0.0f : 1.0f);
        // Refilling the buffer keeps its name, so the attribute pointers set in init() still hold.
        // 24 floats make 3 instances.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6,
                              static_cast<GLsizei>(data.size() / DrawList::kFloatsPerParticle));
        ++calls;
    }
    if (calls) {
        glDisable(GL_BLEND);
        // Depth writes must come back on, because glClear leaves the depth buffer untouched while
        // they are off.
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }
    return calls;
}

}  // namespace bl
