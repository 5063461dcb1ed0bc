/*
 * Draws the canvas as textured or flat quads, one draw call each, with the radar, driving controls
 * and ad overlay fitted into the same pass. Sprites and texts become textures on first use, cached
 * under keys that include their pixel size. A lookup marks its entry as used, and the end of the
 * frame deletes the textures that nobody marked. Failures are cached too, so a broken sprite or
 * font is tried and reported once instead of on every frame. Calls to quad() rely on the program
 * and vertex array that bindQuads() sets, so these must be bound again after other drawing code
 * has changed them.
 */
#include "render/UiRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "scene/AssetFiles.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// Needs no vertex buffer: vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1), (1,1) of a
// triangle strip. Pixels count down from the top while clip space counts up, hence the flipped y:
// in a viewport 800 wide and 600 high, pixel (200, 0) lands at (-0.5, 1).
const char* kQuadVertex = R"(
uniform vec4 uRect;      // x, y, w, h in pixels from the top left
uniform vec2 uViewport;  // pixels
uniform float uUvRight;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 pixel = uRect.xy + corner * uRect.zw;
    vUv = vec2(corner.x * uUvRight, corner.y);
    gl_Position = vec4(pixel.x / uViewport.x * 2.0 - 1.0, 1.0 - pixel.y / uViewport.y * 2.0, 0.0,
                       1.0);
}
)";

const char* kQuadFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uTextured;
uniform vec4 uColour;
out vec4 fragColour;
void main() {
    vec4 texel = uTextured > 0.5 ? texture(uTexture, vUv) : vec4(1.0);
    fragColour = texel * uColour;
}
)";

const Colour kMissing{1.0f, 0.0f, 1.0f, 1.0f};

Colour times(const Colour& a, const Colour& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Copies the surface into a new texture, which stays bound, and returns its id, or 0 if the
// conversion fails, with width and height left as they were. The caller still owns `surface`; only
// the converted copy is freed here.
GLuint upload(SDL_Surface* surface, int& width, int& height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, so GL is told the real row length in pixels, four bytes each. It is
    // global state and goes back to 0 below, or later uploads would read their rows with this
    // stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width = rgba->w;
    height = rgba->h;
    SDL_FreeSurface(rgba);
    return id;
}

std::string askerName(const SceneObject* asker) {
    return asker ? asker->path() : std::string("the ad overlay");
}

}  // namespace

UiRenderer::UiRenderer(std::filesystem::path dataDir, Report report)
    : dataDir_(std::move(dataDir)), report_(std::move(report)) {}

// Needs the GL context still current. The fonts are closed before TTF_Quit(), which must not come
// first, and null entries stand for fonts that never opened.
UiRenderer::~UiRenderer() {
    for (auto* cache : {&sprites_, &texts_})
        for (auto& [key, texture] : *cache)
            if (texture.id) glDeleteTextures(1, &texture.id);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (ttfReady_) TTF_Quit();
}

// A shader that fails to build makes this return false, but a failing TTF_Init() does not: the UI
// still draws, with magenta boxes in place of its texts.
bool UiRenderer::init(const char* glslPrefix, std::string& error) {
    if (!program_.build(glslPrefix, kQuadVertex, kQuadFragment, error)) return false;
    // Looked up once: every quad sets four of them.
    uRect_ = program_.uniform("uRect");
    uColour_ = program_.uniform("uColour");
    uTextured_ = program_.uniform("uTextured");
    uUvRight_ = program_.uniform("uUvRight");
    if (!radar_.init(glslPrefix, error)) return false;
    glGenVertexArrays(1, &vao_);
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) report_(std::string("no text can be drawn: ") + TTF_GetError());
    return true;
}

void UiRenderer::reportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second && report_) report_(line);
}

// Returns the texture for this name and size, or nullptr if it cannot be drawn. The pointer leads
// into the map and holds until sweep() erases the entry. A picture made ahead is used if one of
// exactly this size exists; otherwise the sprite is rasterised on the spot.
const UiRenderer::Texture* UiRenderer::sprite(const std::string& name, int width, int height,
                                              const SceneObject* asker) {
    const std::string key = name + "@" + std::to_string(width) + "x" + std::to_string(height);
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        Texture texture;
        std::optional<SpritePictures::Picture> made = prepared_.take(name, width, height);
        SpritePictures::Picture picture =
            made ? std::move(*made) : SpritePictures::rasterise(dataDir_, name, width, height);
        if (picture.surface)
            texture.id = upload(picture.surface.get(), texture.width, texture.height);
        const std::filesystem::path& file = picture.file;
        const bool found = picture.found;
        if (!texture.id) {
            std::string what = file.empty() ? "sprite \"" + name + "\" is not a plain name"
                               : found      ? "sprite " + file.string() + " cannot be drawn" +
                                             (picture.problem.empty() ? "" : ": " + picture.problem)
                                       : "sprite " + file.string() + " is missing";
            // The key leaves out the size, so a broken sprite wanted at several sizes is still
            // reported once.
            reportOnce("sprite:" + name,
                       what + " (asked for by " + askerName(asker) + "); drawn as a magenta box");
        }
        // Stored even when the id is 0, which keeps a failed sprite from being read from disk
        // again on each frame.
        it = sprites_.emplace(key, texture).first;
    }
    it->second.used = true;
    return it->second.id ? &it->second : nullptr;
}

// The font stays owned by the cache until the destructor, so callers must not close it. A nullptr
// is cached as well, and the open is not tried again for that size.
TTF_Font* UiRenderer::font(const std::string& name, int pixelSize, const SceneObject* asker) {
    const std::string key = name + "@" + std::to_string(pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    std::filesystem::path file = AssetFiles::font(dataDir_, name);
    if (ttfReady_ && !file.empty()) f = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!f)
        reportOnce("font:" + name, "font " + (file.empty() ? name : file.string()) +
                                       " cannot be opened (asked for by " + askerName(asker) +
                                       "); its texts are drawn as magenta boxes");
    fonts_.emplace(key, f);
    return f;
}

const UiRenderer::Texture* UiRenderer::text(const std::string& words, int pixelSize, int wrapWidth,
                                            const SceneObject* asker) {
    // The numbers come first, so that words containing a slash cannot be confused with another
    // key.
    const std::string key =
        std::to_string(pixelSize) + "/" + std::to_string(wrapWidth) + "/" + words;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Texture texture;
        if (TTF_Font* f = font(AssetFiles::kDefaultFont, pixelSize, asker)) {
            // Rendered in white, because quad() multiplies the texture by the colour: one texture
            // then serves every colour of the same words.
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
                f, words.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
            if (surface) {
                texture.id = upload(surface, texture.width, texture.height);
                SDL_FreeSurface(surface);
            }
        }
        it = texts_.emplace(key, texture).first;
    }
    it->second.used = true;
    return it->second.id ? &it->second : nullptr;
}

// Expects bindQuads() to be in force, as the uniforms go to the current program. Invisible or
// empty quads are skipped and not counted in calls_. `uvRight` is the share of the texture's width
// that is shown, from its left edge.
void UiRenderer::quad(const Rect& pixels, const Colour& colour, const Texture* texture,
                      float uvRight) {
    if (colour.a <= 0.0f || pixels.w <= 0 || pixels.h <= 0) return;
    glUniform4f(uRect_, pixels.x, pixels.y, pixels.w, pixels.h);
    glUniform4f(uColour_, colour.r, colour.g, colour.b, colour.a);
    glUniform1f(uTextured_, texture ? 1.0f : 0.0f);
    glUniform1f(uUvRight_, uvRight);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture->id);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++calls_;
}

void UiRenderer::sweep(std::map<std::string, Texture>& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
        // Entries with id 0 hold no texture and are kept on purpose: they are the record of a
        // failure. The others lose their mark here and must be looked up again in the next frame
        // to survive it.
        if (!it->second.used && it->second.id) {
            glDeleteTextures(1, &it->second.id);
            it = cache.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void UiRenderer::bindQuads() {
    program_.use();
    glUniform2f(program_.uniform("uViewport"), static_cast<float>(width_),
                static_cast<float>(height_));
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

int UiRenderer::draw(World& world, int width, int height) {
    calls_ = 0;
    width_ = width;
    height_ = height;
    world.canvas().elements(elements_);
    radar_.build(world);
    const float scale = UiCanvas::scaleFor(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Under the canvas like the driving controls, so the panels' backdrops cover them.
    calls_ += radar_.drawDish(width, height, scale);
    // The dish is drawn with the radar's own program, so the quads' state is bound only after it.
    bindQuads();
    controls_.draw(*this, scale);
    for (const UiElement& e : elements_) {
        Rect px{e.rect.x * scale, e.rect.y * scale, e.rect.w * scale, e.rect.h * scale};
        if (e.image) {
            Colour colour = times(e.image->colour(), e.tint);
            float fill = e.image->fillAmount();
            Rect filled = px;
            // Cuts the image instead of squeezing it: at fill 0.25 a 200 pixel wide image becomes
            // a 50 pixel quad showing the left quarter of its texture. The sprite is still
            // rasterised at full size, so a moving fill needs no new textures.
            filled.w = px.w * fill;
            const std::string& name = e.image->sprite().name;
            int w = 0, h = 0;
            // The same rounding as in SpritePictures::prepare(), without which the pictures made
            // ahead would not be found.
            SpritePictures::sizeOf(e, scale, w, h);
            if (name.empty()) {
                quad(filled, colour, nullptr);
            } else if (const Texture* t = sprite(name, w, h, e.object)) {
                quad(filled, colour, t, fill);
            } else {
                quad(filled, kMissing, nullptr);
            }
            // A count other than 0 means the radar has drawn over this element and changed the
            // bound state.
            if (const int calls = radar_.drawOver(e.object, px, width, height, scale)) {
                calls_ += calls;
                bindQuads();
            }
        }
        if (e.text && !e.text->text().empty()) {
            int size = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(e.text->fontSize) * scale)));
            int wrap = std::max(1, static_cast<int>(px.w));
            const Texture* t = text(e.text->text(), size, wrap, e.object);
            if (!t) {
                quad(px, kMissing, nullptr);
                continue;
            }
            // Alignments run row by row in a grid of three: 5 is column 2, row 1, so the text sits
            // flush right and halfway down. Columns 0, 1 and 2 take none, half or all of the spare
            // width.
            int column = static_cast<int>(e.text->alignment) % 3;
            int row = static_cast<int>(e.text->alignment) / 3;
            float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
            Rect at{px.x + (px.w - tw) * 0.5f * static_cast<float>(column),
                    px.y + (px.h - th) * 0.5f * static_cast<float>(row), tw, th};
            // On whole pixels each texel meets one pixel; in between, linear filtering would blur
            // the letters.
            at.x = std::round(at.x);
            at.y = std::round(at.y);
            quad(at, times(e.text->colour, e.button ? e.tint : Colour{}), t);
        }
    }
    overlay_.draw(*this, world.canvas().size(), scale);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Sweeping has to wait until the controls and the overlay have drawn, since both get this
    // renderer and may use its caches.
    sweep(sprites_);
    sweep(texts_);
    prepared_.clear();  // made for the first frame only
    return calls_;
}

}  // namespace bl
