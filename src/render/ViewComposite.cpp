/*
 * Draws the finished view onto the bound framebuffer with a single triangle. The fragment shader
 * reads the view, with or without edge smoothing, applies the exposure and tone curve, then the
 * colour grade as one matrix and offset, and last the vignette. The shader is built twice, once
 * for each smoothing choice, and draw() picks the pass. gradeMatrix() works out the grade on the
 * CPU, once for each draw.
 */
#include "render/ViewComposite.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/DrawList.h"
#include "render/ViewTarget.h"

namespace bl {

namespace {

// One triangle larger than the screen: ids 0, 1 and 2 give clip positions (-1,-1), (3,-1) and
// (-1,3). The part that is not clipped away fills the viewport, with vUv running from 0 to 1
// across it and no diagonal seam.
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
uniform float uExposure;
// Saturation, contrast and tint at once: uGrade * c + uGradeOffset (see gradeMatrix).
uniform mat3 uGrade;
uniform vec3 uGradeOffset;
uniform float uVignette;
out vec4 fragColour;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

vec3 view(vec2 uv) { return texture(uView, uv).rgb * 2.0; }

// The neighbours are read whole texels, unfiltered: a software rasteriser reads one texel far
// faster than it filters four, and where the view fills the screen it is the same texel.
float lumaAt(ivec2 p, ivec2 last) {
    return dot(texelFetch(uView, clamp(p, ivec2(0), last), 0).rgb * 2.0, kLuma);
}

// Edges found from the luma of the four diagonal neighbours, blurred along their direction.
vec3 smoothEdges(vec2 uv) {
    vec3 m = view(uv);
    float lm = dot(m, kLuma);
    ivec2 last = textureSize(uView, 0) - 1;
    ivec2 at = ivec2(uv / uTexel);
    float nw = lumaAt(at + ivec2(-1, -1), last);
    float ne = lumaAt(at + ivec2(1, -1), last);
    float sw = lumaAt(at + ivec2(-1, 1), last);
    float se = lumaAt(at + ivec2(1, 1), last);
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
    // Built with and without the smoothing (FXAA): a software rasteriser would run it for
    // every pixel even where a flag said no.
#if FXAA
    vec3 c = smoothEdges(vUv);
#else
    vec3 c = view(vUv);
#endif
    c = uGrade * toneMap(c * uExposure) + uGradeOffset;
    vec2 p = vUv - 0.5;
    c *= 1.0 - uVignette * dot(p, p);
    fragColour = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace

// Saturation (a mix with the luma), contrast about mid grey and the tint are each linear in the
// colour, so one matrix and offset do all three: every pixel of the window pays for them, and a
// software rasteriser pays for each operation.
GradeMatrix gradeMatrix(const ColourGrade& grade) {
    // The same weights as kLuma in the shader. They add up to 1, which is why a change of
    // saturation leaves greys as they are.
    const glm::vec3 luma(0.299f, 0.587f, 0.114f);
    const glm::vec3 tint(grade.tint.x, grade.tint.y, grade.tint.z);
    GradeMatrix out;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            // Each output channel keeps `saturation` of itself and takes the rest from the luma.
            // At 0.5 the red column is 0.6495 for red and 0.1495 for green and blue; at 1 the
            // matrix is the identity.
            const float saturated = (row == column ? grade.saturation : 0.0f) +
                                    (1.0f - grade.saturation) * luma[column];
            // glm indexes the column first: the column is the input channel and the row the output
            // channel, so the tint goes by row.
            out.matrix[column][row] = tint[row] * grade.contrast * saturated;
        }
    // Keeps mid grey in place under contrast: with a white tint and contrast 1.2 the offset is
    // -0.1, and 0.5 * 1.2 - 0.1 is 0.5 again.
    out.offset = tint * (0.5f * (1.0f - grade.contrast));
    return out;
}

ViewComposite::~ViewComposite() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Uniform locations belong to one linked program, so each pass looks up its own.
bool ViewComposite::Pass::build(const std::string& prefix, std::string& error) {
    if (!program.build(prefix.c_str(), kVertex, kFragment, error)) return false;
    view = program.uniform("uView");
    texel = program.uniform("uTexel");
    exposure = program.uniform("uExposure");
    gradeMatrix = program.uniform("uGrade");
    gradeOffset = program.uniform("uGradeOffset");
    vignette = program.uniform("uVignette");
    return true;
}

bool ViewComposite::init(const char* glslPrefix, std::string& error) {
    // The define follows the prefix because GLSL wants a #version line ahead of everything else.
    if (!plain_.build(std::string(glslPrefix) + "#define FXAA 0\n", error) ||
        !smoothed_.build(std::string(glslPrefix) + "#define FXAA 1\n", error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

// Covers every pixel of the viewport with blending off, so the target needs no clearing first.
// Depth test, culling and blending are left disabled, and later drawing that needs them must
// enable them itself.
void ViewComposite::draw(const ViewTarget& view, const ColourGrade& grade, bool fxaa, int width,
                         int height) {
    const Pass& pass = fxaa ? smoothed_ : plain_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    pass.program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, view.texture());
    glUniform1i(pass.view, 0);
    // The size of a texel of the view, not of the window: the smoothing uses it to find
    // neighbouring texels. The plain pass never reads it, and GL ignores a uniform set at location
    // -1.
    glUniform2f(pass.texel, 1.0f / static_cast<float>(view.width()),
                1.0f / static_cast<float>(view.height()));
    glUniform1f(pass.exposure, grade.exposure);
    const GradeMatrix linear = gradeMatrix(grade);
    glUniformMatrix3fv(pass.gradeMatrix, 1, GL_FALSE, glm::value_ptr(linear.matrix));
    glUniform3f(pass.gradeOffset, linear.offset.x, linear.offset.y, linear.offset.z);
    // Darkens with the squared distance from the centre, which is 0.5 in the corners: a vignette
    // of 0.2 takes 10 percent off there.
    glUniform1f(pass.vignette, grade.vignette);
    // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace bl
