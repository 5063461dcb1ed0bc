#pragma once

#include "render/Gl.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "render/AdOverlayRenderer.h"
#include "render/DrivingControlsRenderer.h"
#include "render/GlProgram.h"
#include "render/RadarRenderer.h"
#include "render/SpritePictures.h"
#include "ui/UiCanvas.h"

typedef struct _TTF_Font TTF_Font;

namespace bl {

class World;

// Draws the UI canvas over the scene: each element in draw order, its image (an SVG sprite
// rasterised at the size it has on screen, tinted, cut to its fill), its text (DejaVu, in its
// size, colour and place), a button tinted for its look. A sprite or font that is missing or
// broken is reported once, naming the file and the object, and drawn as a magenta box.
class UiRenderer {
public:
    using Report = std::function<void(const std::string&)>;

    UiRenderer(std::filesystem::path dataDir, Report report);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(const char* glslPrefix, std::string& error);
    // Draws into a framebuffer of `width` x `height` pixels; the draw calls it made.
    int draw(World& world, int width, int height);
    // Sprite pictures made before the first frame; what it does not use is let go after it.
    void adopt(SpritePictures pictures) { prepared_ = std::move(pictures); }

private:
    friend class AdOverlayRenderer;
    friend class DrivingControlsRenderer;
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        bool used = false;  // drawn this frame; the others are let go after it
    };

    // `asker` names what wants it in reports; nullptr is the ad overlay.
    const Texture* sprite(const std::string& name, int width, int height, const SceneObject* asker);
    const Texture* text(const std::string& words, int pixelSize, int wrapWidth,
                        const SceneObject* asker);
    TTF_Font* font(const std::string& name, int pixelSize, const SceneObject* asker);
    void reportOnce(const std::string& key, const std::string& line);
    void quad(const Rect& pixels, const Colour& colour, const Texture* texture,
              float uvRight = 1.0f);
    void sweep(std::map<std::string, Texture>& cache);
    // Binds the quads' program and vertex array again (after the radar's own).
    void bindQuads();

    std::filesystem::path dataDir_;
    Report report_;
    GlProgram program_;
    GLuint vao_ = 0;
    GLint uRect_ = -1, uColour_ = -1, uTextured_ = -1, uUvRight_ = -1;
    bool ttfReady_ = false;
    int width_ = 0, height_ = 0, calls_ = 0;
    std::map<std::string, Texture> sprites_;  // "name@WxH"
    std::map<std::string, Texture> texts_;    // "size/wrap/words"
    std::map<std::string, TTF_Font*> fonts_;  // "name@size"; nullptr: cannot be had
    std::set<std::string> reported_;
    std::vector<UiElement> elements_;
    DrivingControlsRenderer controls_;
    RadarRenderer radar_;
    AdOverlayRenderer overlay_;
    SpritePictures prepared_;
};

}  // namespace bl
