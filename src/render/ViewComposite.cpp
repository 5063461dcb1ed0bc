#include "render/ViewComposite.h"

#include "render/DrawList.h"
#include "render/ViewTarget.h"

namespace bl {

namespace {

const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The view holds half its light (see kViewEncode in the scene's shaders), so that what is
// brighter than white keeps its colour until the shoulder here rolls it off.
const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
uniform vec2 uTexel;
uniform float uFxaa;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uVignette;
out vec4 fragColour;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

vec3 view(vec2 uv) { return texture(uView, uv).rgb * 2.0; }

// Edges found from the luma of the four diagonal neighbours, blurred along their direction.
vec3 smoothEdges(vec2 uv) {
    vec3 m = view(uv);
    float lm = dot(m, kLuma);
    float nw = dot(view(uv + vec2(-1.0, -1.0) * uTexel), kLuma);
    float ne = dot(view(uv + vec2(1.0, -1.0) * uTexel), kLuma);
    float sw = dot(view(uv + vec2(-1.0, 1.0) * uTexel), kLuma);
    float se = dot(view(uv + vec2(1.0, 1.0) * uTexel), kLuma);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.12)) return m;
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (view(uv + dir * (1.0 / 3.0 - 0.5)) + view(uv + dir * (2.0 / 3.0 - 0.5)));
    vec3 b = 0.5 * a + 0.25 * (view(uv - dir * 0.5) + view(uv + dir * 0.5));
    float lb = dot(b, kLuma);
    return lb < lo || lb > hi ? a : b;
}

// Straight up to the knee, then a soft shoulder towards white.
vec3 toneMap(vec3 c) {
    const float knee = 0.72;
    vec3 over = max(c - knee, 0.0);
    vec3 rolled = knee + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
    return mix(c, rolled, step(knee, c));
}

void main() {
    vec3 c = uFxaa > 0.5 ? smoothEdges(vUv) : view(vUv);
    c = toneMap(c * uExposure);
    c = mix(vec3(dot(c, kLuma)), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c *= uTint;
    vec2 p = vUv - 0.5;
    c *= 1.0 - uVignette * dot(p, p);
    fragColour = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace

ViewComposite::~ViewComposite() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool ViewComposite::init(const char* glslPrefix, std::string& error) {
    if (!program_.build(glslPrefix, kVertex, kFragment, error)) return false;
    view_ = program_.uniform("uView");
    texel_ = program_.uniform("uTexel");
    fxaa_ = program_.uniform("uFxaa");
    exposure_ = program_.uniform("uExposure");
    contrast_ = program_.uniform("uContrast");
    saturation_ = program_.uniform("uSaturation");
    tint_ = program_.uniform("uTint");
    vignette_ = program_.uniform("uVignette");
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void ViewComposite::draw(const ViewTarget& view, const ColourGrade& grade, bool fxaa, int width,
                         int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, view.texture());
    glUniform1i(view_, 0);
    glUniform2f(texel_, 1.0f / static_cast<float>(view.width()),
                1.0f / static_cast<float>(view.height()));
    glUniform1f(fxaa_, fxaa ? 1.0f : 0.0f);
    glUniform1f(exposure_, grade.exposure);
    glUniform1f(contrast_, grade.contrast);
    glUniform1f(saturation_, grade.saturation);
    glUniform3f(tint_, grade.tint.x, grade.tint.y, grade.tint.z);
    glUniform1f(vignette_, grade.vignette);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace bl
