#include "render/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/Primitives.h"

namespace bl {

namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iColumn0;
layout(location = 3) in vec4 iColumn1;
layout(location = 4) in vec4 iColumn2;
layout(location = 5) in vec4 iColumn3;
layout(location = 6) in vec3 iSize;
layout(location = 7) in vec4 iColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vLocal;
flat out vec3 vNormal;
flat out vec3 vLocalNormal;
flat out vec4 vColour;
flat out vec3 vSize;
void main() {
    mat4 placement = mat4(iColumn0, iColumn1, iColumn2, iColumn3);
    vec3 local = aPosition * iSize;
    vec4 world = placement * vec4(local, 1.0);
    vWorld = world.xyz;
    vLocal = local;
    vNormal = mat3(placement) * aNormal;
    vLocalNormal = aNormal;
    vColour = iColour;
    vSize = iSize;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vLocal;
flat in vec3 vNormal;
flat in vec3 vLocalNormal;
flat in vec4 vColour;
flat in vec3 vSize;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uGroundColour;
uniform vec3 uFogColour;
uniform vec2 uFog;
uniform vec3 uEye;
uniform mat4 uShadowMatrix;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uShadow;
out vec4 fragColour;
// The view keeps half the light: the composite doubles it again (room above white).
const float kViewEncode = 0.5;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

// Rows of windows on the walls, a storey apart; some lit, some dark.
vec3 building(vec3 wall) {
    if (abs(vLocalNormal.y) > 0.5) return wall * 0.82;
    float along = abs(vLocalNormal.x) > 0.5 ? vLocal.z : vLocal.x;
    float height = vLocal.y + 0.5 * vSize.y;
    vec2 cell = vec2((along + 0.5 * vSize.x + 0.5 * vSize.z) / 3.0, height / 3.2);
    vec2 f = fract(cell);
    bool pane = f.x > 0.22 && f.x < 0.78 && f.y > 0.32 && f.y < 0.82 && height > 2.0 &&
                height < vSize.y - 0.6;
    if (!pane) return wall;
    float shade = hash(floor(cell) + vec2(vLocalNormal.x * 7.0, vLocalNormal.z * 13.0));
    return mix(vec3(0.16, 0.24, 0.36), vec3(0.55, 0.70, 0.85), shade);
}

// Asphalt with white edge lines and a dashed centre line.
vec3 road(vec3 asphalt) {
    float halfWidth = 0.5 * vSize.x;
    float across = abs(vLocal.x);
    if (abs(across - (halfWidth - 0.45)) < 0.12) return vec3(0.92);
    if (across < 0.1 && fract(vLocal.z / 6.0) < 0.5) return vec3(0.95, 0.85, 0.35);
    return asphalt;
}

// How much of the sun reaches here: four filtered looks into the shadow map for a soft edge,
// fading out towards the end of the shadowed distance.
float sunLight(vec3 n) {
    if (uShadow.x < 0.5) return 1.0;
    // Moved off the surface along its normal by a texel or so, against shadow acne.
    vec3 p = (uShadowMatrix * vec4(vWorld + n * uShadow.y * 1.5, 1.0)).xyz;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = uShadow.z * 0.75;
    float lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
    float edge = max(abs(p.x - 0.5), abs(p.y - 0.5));
    return mix(0.25 * lit, 1.0, smoothstep(0.42, 0.5, edge));
}

void main() {
    int surface = int(vColour.a + 0.5);
    vec3 base = vColour.rgb;
    if (surface == 1) base = building(base);
    if (surface == 2) base = road(base);
    vec3 n = normalize(vNormal);
    vec3 lit = base;
    if (surface != 3) {
        // Light from the sky above and bounced off the ground below; darker where a wall
        // meets the ground.
        vec3 sky = uAmbient * 1.12;
        vec3 bounce = uAmbient * 0.5 + uGroundColour * 0.22;
        float occlusion = abs(n.y) < 0.5 ? mix(0.62, 1.0, smoothstep(0.0, 1.6, vWorld.y)) : 1.0;
        vec3 ambient = mix(bounce, sky, 0.5 + 0.5 * n.y) * occlusion;
        float sun = max(dot(n, -uSunDirection), 0.0);
        if (sun > 0.0) sun *= sunLight(n);
        lit = base * (ambient + uSunColour * sun);
    }
    float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    fragColour = vec4(mix(lit, uFogColour, fog) * kViewEncode, 1.0);
}
)";

// The view ray's ends at the near and far planes are linear in the picture's coordinates, so
// they are worked out at the corners and interpolated, not multiplied out for every pixel.
// The sun's view: depth only.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iColumn0;
layout(location = 3) in vec4 iColumn1;
layout(location = 4) in vec4 iColumn2;
layout(location = 5) in vec4 iColumn3;
layout(location = 6) in vec3 iSize;
uniform mat4 uViewProjection;
void main() {
    mat4 placement = mat4(iColumn0, iColumn1, iColumn2, iColumn3);
    gl_Position = uViewProjection * (placement * vec4(aPosition * iSize, 1.0));
}
)";

const char* kDepthFragment = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec2 vNdc;
out vec4 vNear;
out vec4 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    vNear = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vFar = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    gl_Position = vec4(vNdc, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
in vec4 vNear;
in vec4 vFar;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uHasCamera;
out vec4 fragColour;
const float kViewEncode = 0.5;
void main() {
    vec3 direction = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float up = uHasCamera > 0.5 ? clamp(direction.y, 0.0, 1.0) : 0.5 * (vNdc.y + 1.0);
    fragColour = vec4(mix(uSkyHorizon, uSkyTop, pow(up, 0.55)) * kViewEncode, 1.0);
}
)";

void setVec3(const GlProgram& p, const char* name, const Vec3& v) {
    glUniform3f(p.uniform(name), v.x, v.y, v.z);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    auto release = [](Batch& b) {
        if (b.vao) glDeleteVertexArrays(1, &b.vao);
        if (b.vertices) glDeleteBuffers(1, &b.vertices);
        if (b.instances) glDeleteBuffers(1, &b.instances);
    };
    for (Batch& b : batches_) release(b);
    release(ground_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    releaseShadowMap();
}

void SceneRenderer::releaseShadowMap() {
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    shadowTexture_ = shadowFbo_ = 0;
    shadowMapSize_ = 0;
}

void SceneRenderer::setShadows(int resolution, float distance) {
    shadowResolution_ = std::clamp(resolution, 0, 4096);
    shadowDistance_ = std::max(distance, 1.0f);
}

int SceneRenderer::drawShadows(const DrawList& list) {
    shadowsDrawn_ = false;
    if (!list.hasCamera || shadowResolution_ <= 0) return 0;
    if (shadowMapSize_ != shadowResolution_) {
        releaseShadowMap();
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowResolution_, shadowResolution_,
                     0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Compared as it is read, and filtered: each look is already a 2 x 2 soft edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_,
                               0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            // No shadows rather than no picture.
            releaseShadowMap();
            shadowResolution_ = 0;
            return 0;
        }
        shadowMapSize_ = shadowResolution_;
    }
    ViewSlice slice = list.view;
    slice.distance = std::min(shadowDistance_, list.farClip);
    shadowFit_ = ShadowFit::fit(slice, list.sunDirection, shadowMapSize_, 60.0f);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    // Pushed away from the sun a little: lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(shadowFit_.viewProjection));
    int calls = 0;
    for (int shape = 0; shape < kPrimitiveCount; ++shape) {
        // Flat things on the ground (roads, markings) cast nothing worth a draw.
        if (static_cast<MeshShape>(shape) == MeshShape::Plane) continue;
        const auto& data = list.instances[static_cast<std::size_t>(shape)];
        if (data.empty()) continue;
        Batch& batch = batches_[static_cast<std::size_t>(shape)];
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        upload(data);
        glDrawArraysInstanced(GL_TRIANGLES, 0, batch.vertexCount,
                              static_cast<GLsizei>(list.instanceCount(shape)));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowsDrawn_ = true;
    return calls;
}

void SceneRenderer::makeBatch(Batch& batch, MeshShape shape) {
    std::vector<float> triangles = primitiveTriangles(shape);
    batch.vertexCount = static_cast<GLsizei>(triangles.size() / 6);
    glGenVertexArrays(1, &batch.vao);
    glBindVertexArray(batch.vao);
    glGenBuffers(1, &batch.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(float)),
                 triangles.data(), GL_STATIC_DRAW);
    constexpr GLsizei kVertexStride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));

    glGenBuffers(1, &batch.instances);
    glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
    constexpr GLsizei kStride = DrawList::kFloatsPerInstance * sizeof(float);
    auto attribute = [&](GLuint location, GLint count, int offsetFloats) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column)
        attribute(2 + column, 4, static_cast<int>(column) * 4);
    attribute(6, 3, 16);
    attribute(7, 4, 19);
    glBindVertexArray(0);
}

bool SceneRenderer::init(const char* glslPrefix, std::string& error) {
    if (!mesh_.build(glslPrefix, kMeshVertex, kMeshFragment, error)) return false;
    if (!sky_.build(glslPrefix, kSkyVertex, kSkyFragment, error)) return false;
    if (!depth_.build(glslPrefix, kDepthVertex, kDepthFragment, error)) return false;
    mesh_.use();
    glUniform1i(mesh_.uniform("uShadowMap"), 1);
    for (int shape = 0; shape < kPrimitiveCount; ++shape)
        makeBatch(batches_[static_cast<std::size_t>(shape)], static_cast<MeshShape>(shape));
    makeBatch(ground_, MeshShape::Plane);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void SceneRenderer::upload(const std::vector<float>& data) {
    // A fresh store each frame: the driver need not wait for the last frame's draws to end.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
}

void SceneRenderer::setLookUniforms(const DrawList& list) {
    glUniformMatrix4fv(mesh_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(list.viewProjection));
    setVec3(mesh_, "uSunDirection", list.sunDirection);
    setVec3(mesh_, "uSunColour", list.sunColour);
    setVec3(mesh_, "uAmbient", list.ambient);
    setVec3(mesh_, "uFogColour", list.skyHorizon);
    setVec3(mesh_, "uEye", list.eye);
    glUniform2f(mesh_.uniform("uFog"), list.fogStart, list.fogEnd);
    setVec3(mesh_, "uGroundColour", list.groundColour);
    // Shadow map coordinates in 0..1 rather than the sun's clip space.
    glm::mat4 toMap = glm::mat4(0.5f);
    toMap[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    toMap = toMap * shadowFit_.viewProjection;
    glUniformMatrix4fv(mesh_.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(toMap));
    glUniform3f(mesh_.uniform("uShadow"), shadowsDrawn_ ? 1.0f : 0.0f, shadowFit_.texelSize,
                shadowMapSize_ > 0 ? 1.0f / static_cast<float>(shadowMapSize_) : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
}

int SceneRenderer::draw(const DrawList& list, int width, int height) {
    int calls = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(0.5f * list.skyHorizon.x, 0.5f * list.skyHorizon.y, 0.5f * list.skyHorizon.z,
                 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The sky: one triangle over the whole picture, behind everything.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    sky_.use();
    glm::mat4 inverse = list.hasCamera ? glm::inverse(list.viewProjection) : glm::mat4(1.0f);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    setVec3(sky_, "uSkyTop", list.skyTop);
    setVec3(sky_, "uSkyHorizon", list.skyHorizon);
    glUniform1f(sky_.uniform("uHasCamera"), list.hasCamera ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
    if (!list.hasCamera) {
        glBindVertexArray(0);
        return calls;
    }

    mesh_.use();
    setLookUniforms(list);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The game's axes are left-handed: a face turned towards the eye winds clockwise.
    glFrontFace(GL_CW);

    // The ground: a plane under the eye as wide as the view reaches, drawn without depth so
    // that roads and everything else lie on it without fighting it.
    if (list.ground) {
        float reach = 2.2f * list.farClip;
        groundInstance_ = {1,
                           0,
                           0,
                           0,
                           0,
                           1,
                           0,
                           0,
                           0,
                           0,
                           1,
                           0,
                           list.eye.x,
                           0,
                           list.eye.z,
                           1,
                           reach,
                           1,
                           reach,
                           list.groundColour.x,
                           list.groundColour.y,
                           list.groundColour.z,
                           0};
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(ground_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, ground_.instances);
        upload(groundInstance_);
        glDrawArraysInstanced(GL_TRIANGLES, 0, ground_.vertexCount, 1);
        ++calls;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (int shape = 0; shape < kPrimitiveCount; ++shape) {
        const auto& data = list.instances[static_cast<std::size_t>(shape)];
        if (data.empty()) continue;
        Batch& batch = batches_[static_cast<std::size_t>(shape)];
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        upload(data);
        // Planes are seen from below too (a ramp's underside): no culling for them.
        if (static_cast<MeshShape>(shape) == MeshShape::Plane)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glDrawArraysInstanced(GL_TRIANGLES, 0, batch.vertexCount,
                              static_cast<GLsizei>(list.instanceCount(shape)));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return calls;
}

}  // namespace bl
