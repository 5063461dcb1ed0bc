#pragma once

#include "render/Gl.h"

#include <string>
#include <vector>

#include "engine/Math.h"
#include "hud/RadarPicture.h"
#include "render/GlProgram.h"
#include "ui/RectTransform.h"

namespace bl {

class SceneObject;
class World;

// Draws the radar corner: while the HUD navigation object shows, a round, see-through dish
// under the pause button with the roads around the player, the player's arrow, the suspect's
// blinking dot, the enemies and the next place to go (on the rim with a pointer when it is
// further than the range); while the on-foot HUD shows, the same dots over its radar sprite.
// Every shape of a frame goes into one vertex buffer and one draw: discs and rings are cut out
// in the fragment shader, and the roads are clipped to the dish there.
class RadarRenderer {
public:
    // The dish on the canvas, under the pause button and clear of the instruction line: about
    // where the on-foot radar sits, so the two never show side by side.
    static constexpr Rect kDish{24, 148, 192, 192};

    RadarRenderer();
    ~RadarRenderer();
    RadarRenderer(const RadarRenderer&) = delete;
    RadarRenderer& operator=(const RadarRenderer&) = delete;

    bool init(const char* glslPrefix, std::string& error);
    // Works out this frame's picture from the world.
    void build(World& world) { picture_.build(world); }
    const RadarPicture& picture() const { return picture_; }

    // The driving dish, into a framebuffer of `width` x `height` with the canvas at `scale`;
    // the draw calls it made. It leaves its own program and vertex array bound.
    int drawDish(int width, int height, float scale);
    // The dots over the on-foot radar image drawn in `pixels`, when `object` is that image.
    int drawOver(const SceneObject* object, const Rect& pixels, int width, int height, float scale);

private:
    struct Vertex {
        float x, y;         // pixels from the top left
        float u, v;         // place in the shape's own disc (round shapes)
        float inner, clip;  // a ring's inner radius (< 0: not round); the dish radius it stays in
        float r, g, b, a;
    };

    void begin(const Vec2& centre, float radius, float scale);
    Vec2 pixel(const Vec2& dish) const;
    // A disc (inner 0) or a ring of `radius` pixels about `at`, in pixels.
    void disc(const Vec2& at, float radius, float inner, const Colour& colour);
    void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Colour& colour);
    void strip(const RadarStrip& road);
    void dotsAndMarker();
    void playerArrow();
    int flush(int width, int height);

    RadarPicture picture_;
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<Vertex> vertices_;
    Vec2 centre_{0, 0};  // the dish being drawn, in pixels
    float radius_ = 1;
    float scale_ = 1;
};

}  // namespace bl
