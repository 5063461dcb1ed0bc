/*
 * Turns the radar picture into a list of coloured triangles in screen pixels and draws it.
 * drawDish and drawOver return early unless the picture shows their face; otherwise they call
 * begin, append shapes from back to front and end with flush. The helpers between read the centre,
 * radius and scale that begin sets, so it must run first. Roads, dots and the target arrive in
 * dish radii with y ahead, and pixel converts them; the rest is laid out in pixels directly.
 */
#include "render/RadarRenderer.h"

#include <algorithm>
#include <cstddef>

namespace bl {

namespace {

// GlProgram::build puts the #version line in front of this text. The last statement maps pixels to
// clip space and flips y: in a 1280 pixel wide view, x = 0, 640 and 1280 become -1, 0 and 1.
const char* kRadarVertex = R"(
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aDisc;
layout(location = 2) in vec2 aShape;
layout(location = 3) in vec4 aColour;
uniform vec2 uViewport;  // pixels
out vec2 vPixel;
out vec2 vDisc;
out vec2 vShape;
out vec4 vColour;
void main() {
    vPixel = aPixel;
    vDisc = aDisc;
    vShape = aShape;
    vColour = aColour;
    gl_Position = vec4(aPixel.x / uViewport.x * 2.0 - 1.0, 1.0 - aPixel.y / uViewport.y * 2.0, 0.0,
                       1.0);
}
)";

// Discs and rings are cut from their squares here, with a pixel of soft edge; everything stays
// inside its clip radius of the dish.
const char* kRadarFragment = R"(
in vec2 vPixel;
in vec2 vDisc;
in vec2 vShape;  // inner radius of a ring (< 0: not round), clip radius in dish radii
in vec4 vColour;
uniform vec3 uDish;  // centre (pixels from the top left) and radius
out vec4 fragColour;
void main() {
    float d = length(vDisc);
    float dw = max(fwidth(d), 1e-4);
    float r = length(vPixel - uDish.xy) / uDish.z;
    float rw = max(fwidth(r), 1e-4);
    float alpha = vColour.a * (1.0 - smoothstep(vShape.y - rw, vShape.y, r));
    if (vShape.x >= 0.0) {
        alpha *= 1.0 - smoothstep(1.0 - dw, 1.0, d);
        if (vShape.x > 0.0) alpha *= smoothstep(vShape.x - dw, vShape.x, d);
    }
    if (alpha <= 0.0) discard;
    fragColour = vec4(vColour.rgb, alpha);
}
)";

constexpr float kNoClip = 100.0f;       // dish radii: as good as unclipped
constexpr float kRoadClip = 0.97f;      // the roads end under the rim
constexpr float kRimPixels = 4.0f;      // canvas pixels
constexpr float kFlat = -1.0f;          // a shape that is not round
constexpr std::size_t kRoomFor = 1536;  // vertices: a busy frame of the city with room to spare

const Colour kDishColour{0.04f, 0.10f, 0.22f, 0.7f};
const Colour kRingColour{0.31f, 0.64f, 1.0f, 0.35f};
const Colour kRimColour{1.0f, 1.0f, 1.0f, 0.9f};
const Colour kRoadColour{0.62f, 0.7f, 0.82f, 0.85f};
const Colour kOutline{0.0f, 0.0f, 0.0f, 0.55f};
const Colour kRed{1.0f, 0.14f, 0.12f, 1.0f};
const Colour kEnemyRed{0.92f, 0.22f, 0.2f, 1.0f};
const Colour kYellow{1.0f, 0.84f, 0.1f, 1.0f};
const Colour kPlayer{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

RadarRenderer::RadarRenderer() {
    // clear keeps the capacity, so frames within this size need no new allocation; a larger one
    // just grows the vector.
    vertices_.reserve(kRoomFor);
}

RadarRenderer::~RadarRenderer() {
    // Both ids stay 0 until init creates them, and program_ frees its own object. The context must
    // still be current here.
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool RadarRenderer::init(const char* glslPrefix, std::string& error) {
    if (!program_.build(glslPrefix, kRadarVertex, kRadarFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    // glVertexAttribPointer stores the bound buffer in the bound vertex array, so both are bound
    // before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    auto attribute = [](GLuint location, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    // The locations match those in the vertex shader. Each offset names the first float of a group
    // that Vertex must keep adjacent.
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 2, offsetof(Vertex, inner));
    attribute(3, 4, offsetof(Vertex, r));
    glBindVertexArray(0);
    return true;
}

void RadarRenderer::begin(const Vec2& centre, float radius, float scale) {
    vertices_.clear();
    centre_ = centre;
    radius_ = radius;
    scale_ = scale;
}

// With centre (100, 100) and radius 80, the dish point (0, 0.5) becomes pixel (100, 60).
Vec2 RadarRenderer::pixel(const Vec2& dish) const {
    // Dish y points ahead, up the screen.
    return {centre_.x + dish.x * radius_, centre_.y - dish.y * radius_};
}

// The square's corners carry disc coordinates of -1 to 1, so the shader finds the edge at length 1
// whatever the size. `inner` is a fraction of the radius, not pixels. Without a clip, a mark on
// the rim can stick out past the dish.
void RadarRenderer::disc(const Vec2& at, float radius, float inner, const Colour& colour) {
    const Vec2 corner[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int i : order) {
        const Vec2& c = corner[i];
        vertices_.push_back({at.x + c.x * radius, at.y + c.y * radius, c.x, c.y, inner, kNoClip,
                             colour.r, colour.g, colour.b, colour.a});
    }
}

// The negative inner radius makes the shader skip the round cut, so the zero disc coordinates do
// not matter.
void RadarRenderer::triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Colour& colour) {
    for (const Vec2* p : {&a, &b, &c})
        vertices_.push_back(
            {p->x, p->y, 0, 0, kFlat, kNoClip, colour.r, colour.g, colour.b, colour.a});
}

void RadarRenderer::strip(const RadarStrip& road) {
    // At least three pixels wide, so a street stays visible at the longest range.
    const float halfWidth = std::max(road.halfWidth, 1.5f * scale_ / radius_);
    // road.along must have length 1, since it is scaled straight by the half length; turned a
    // quarter, it gives the direction across.
    const Vec2 along = road.along * road.halfLength;
    const Vec2 across = Vec2(-road.along.y, road.along.x) * halfWidth;
    const Vec2 corner[4] = {
        pixel(road.centre - along - across), pixel(road.centre + along - across),
        pixel(road.centre - along + across), pixel(road.centre + along + across)};
    const int order[6] = {0, 1, 2, 2, 1, 3};
    const Colour& c = kRoadColour;
    for (int i : order)
        vertices_.push_back({corner[i].x, corner[i].y, 0, 0, kFlat, kRoadClip, c.r, c.g, c.b, c.a});
}

void RadarRenderer::dotsAndMarker() {
    const float s = scale_;
    // Each mark is a dark disc with a smaller coloured one on top, so the order of the calls
    // matters. The target comes after the dots and covers them where they meet.
    for (const RadarDot& dot : picture_.dots()) {
        const bool suspect = dot.kind == RadarDot::Kind::Suspect;
        const float size = (suspect ? 7.0f : 5.0f) * s;
        const Vec2 at = pixel(dot.at);
        disc(at, size + 1.5f * s, 0, kOutline);
        disc(at, size, 0, suspect ? kRed : kEnemyRed);
    }
    if (!picture_.hasTarget()) return;
    const RadarTarget& t = picture_.target();
    const Vec2 at = pixel(t.at);
    disc(at, 8.5f * s, 0, kOutline);
    disc(at, 7.0f * s, 0, kYellow);
    // A target within range needs no pointer.
    if (!t.onRim) return;
    // A pointer out through the rim, the way to go, edged dark like the dots.
    const Vec2 out{t.direction.x, -t.direction.y};  // on screen, y down
    const Vec2 side{-out.y, out.x};
    // tip and base are canvas units out from the rim, so a negative base starts inside the dish.
    // At scale 1 and radius 96, the dark tip lies 113.5 from the centre and the yellow one 111.
    auto pointer = [&](float tip, float base, float half, const Colour& colour) {
        const Vec2 b = centre_ + out * (radius_ + base * s);
        triangle(centre_ + out * (radius_ + tip * s), b + side * (half * s), b - side * (half * s),
                 colour);
    };
    pointer(17.5f, -5.0f, 11.0f, kOutline);
    pointer(15.0f, -3.5f, 8.5f, kYellow);
}

void RadarRenderer::playerArrow() {
    const float s = scale_;
    // Offsets are in screen directions, so -10 is up. The notch sits higher than the two wings,
    // which makes the outline concave; hence two triangles that share the line from tip to notch.
    const Vec2 tip = centre_ + Vec2(0, -10) * s, notch = centre_ + Vec2(0, 4) * s;
    const Vec2 left = centre_ + Vec2(-7.5f, 9) * s, right = centre_ + Vec2(7.5f, 9) * s;
    triangle(tip, right, notch, kPlayer);
    triangle(tip, notch, left, kPlayer);
}

int RadarRenderer::flush(int width, int height) {
    // The return value is the number of draw calls, 0 for an empty list.
    if (vertices_.empty()) return 0;
    program_.use();
    // glUniform sets values on the program in use, so this must follow use(). The soft edges and
    // see-through colours need blending on, which is not set here.
    glUniform2f(program_.uniform("uViewport"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform3f(program_.uniform("uDish"), centre_.x, centre_.y, radius_);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array's state, so glBufferData needs it
    // bound again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each frame: the driver need not wait for the last frame's draw to end.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    return 1;
}

int RadarRenderer::drawDish(int width, int height, float scale) {
    if (picture_.face() != RadarPicture::Face::Dish) return 0;
    const float radius = kDish.w / 2 * scale;
    begin(Vec2(kDish.x + kDish.w / 2, kDish.y + kDish.h / 2) * scale, radius, scale);
    disc(centre_, radius, 0, kDishColour);
    // A ring at half range, 1.5 canvas pixels thick: at scale 1 its radius is 48 and its inner
    // edge 1 - 1.5/48 = 0.969.
    disc(centre_, radius * 0.5f, 1 - 1.5f * scale / (radius * 0.5f), kRingColour);
    for (const RadarStrip& road : picture_.roads()) strip(road);
    // The rim follows the roads to cover their ends, and precedes the marks so that a target on
    // the rim stays visible.
    disc(centre_, radius, 1 - kRimPixels * scale / radius, kRimColour);
    playerArrow();
    dotsAndMarker();
    return flush(width, height);
}

int RadarRenderer::drawOver(const SceneObject* object, const Rect& pixels, int width, int height,
                            float scale) {
    if (picture_.face() != RadarPicture::Face::OnFoot || object != picture_.dial()) return 0;
    // The sprite's own dish fills 120 of its 128 units from the centre.
    const float radius = std::min(pixels.w, pixels.h) / 2 * (120.0f / 128.0f);
    // The shorter side sets the radius, so the dots stay within the dish of a stretched image: 128
    // pixels give 64 * 0.9375 = 60.
    begin({pixels.x + pixels.w / 2, pixels.y + pixels.h / 2}, radius, scale);
    dotsAndMarker();
    return flush(width, height);
}

}  // namespace bl
