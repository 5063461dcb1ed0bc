#include "render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include "render/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/GlWindow.h"

namespace bl {

Renderer::Renderer(GlWindow& window, std::filesystem::path dataDir, Report report)
    : window_(window), models_(dataDir, report), collector_(models_), ui_(dataDir, report) {}

bool Renderer::init(std::string& error) {
    if (!scene_.init(window_.glslPrefix(), error) ||
        !composite_.init(window_.glslPrefix(), error) ||
        !particles_.init(window_.glslPrefix(), error) || !ui_.init(window_.glslPrefix(), error))
        return false;
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples_ = std::min(static_cast<int>(samples), 4);
    setQuality(quality_);
    return true;
}

void Renderer::setQuality(Quality quality) {
    quality_ = quality;
    switch (quality) {
        case Quality::Low:
            setShadows(0);
            antialiasing_ = Antialiasing::None;
            collector_.setReach(0.6f);
            break;
        case Quality::Medium:
            setShadows(1024);
            antialiasing_ = Antialiasing::Fxaa;
            collector_.setReach(1.0f);
            break;
        case Quality::High:
            setShadows(2048);
            antialiasing_ = Antialiasing::Msaa;
            collector_.setReach(1.0f);
            break;
    }
}

// The first second or so of the 3D view (after a few frames of loading) is timed: 60 frames,
// or fewer where they are slow (a phone's canvas in a software renderer), so that the choice
// comes within seconds. A machine that takes over 40 ms a frame gets low quality, one under
// 14 ms high, the rest medium.
// Longer frames are a hidden window, not the drawing; a slow device's frames (a
// third of a second and more on a phone's canvas in software) are what the choice is for.
constexpr double kLongestTimed = 4.0;

void Renderer::measureFrame() {
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    const double since = lastDraw_ < 0 ? -1.0 : now - lastDraw_;
    lastDraw_ = now;
    if (!measuring_ || !list_.hasCamera || since < 0 || since > kLongestTimed) return;
    frameTimes_.push_back(since);
    constexpr std::size_t kSkipped = 10, kTimed = 60, kLeastTimed = 8;
    constexpr double kTimedSeconds = 1.0;
    if (frameTimes_.size() <= kSkipped) return;
    std::vector<double> timed(frameTimes_.begin() + kSkipped, frameTimes_.end());
    double seconds = 0;
    for (double t : timed) seconds += t;
    if (timed.size() < kTimed && (timed.size() < kLeastTimed || seconds < kTimedSeconds)) return;
    const auto middle = timed.begin() + static_cast<std::ptrdiff_t>(timed.size() / 2);
    std::nth_element(timed.begin(), middle, timed.end());
    const double median = *middle;
    setQuality(median > 0.040 ? Quality::Low : median < 0.014 ? Quality::High : Quality::Medium);
    measuring_ = false;
    frameTimes_.clear();
}

void Renderer::setViewScale(float scale) {
    viewScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void Renderer::draw(World& world) {
    int width = 0, height = 0;
    window_.drawableSize(width, height);
    if (width <= 0 || height <= 0) return;
    collector_.collect(world, static_cast<float>(width) / static_cast<float>(height), list_);
    const int viewWidth = std::max(1, static_cast<int>(std::lround(width * viewScale_)));
    const int viewHeight = std::max(1, static_cast<int>(std::lround(height * viewScale_)));
    bool msaa = antialiasing_ == Antialiasing::Msaa && maxSamples_ > 1;
    // A driver that refuses the multisampled buffers still gets the view, smoothed by FXAA.
    if (msaa && !view_.prepare(viewWidth, viewHeight, maxSamples_)) {
        msaa = false;
        maxSamples_ = 0;
    }
    if (!msaa && !view_.prepare(viewWidth, viewHeight, 0)) return;
    drawCalls_ = scene_.drawShadows(list_);
    view_.bindForDrawing();
    drawCalls_ += scene_.draw(list_, viewWidth, viewHeight);
    drawCalls_ += particles_.draw(list_);
    view_.resolve();
    composite_.draw(view_, list_.grade, antialiasing_ != Antialiasing::None && !msaa, width,
                    height);
    ++drawCalls_;
    drawCalls_ += ui_.draw(world, width, height);
    drawn_ = true;
    measureFrame();
}

bool Renderer::savePng(const std::filesystem::path& file, std::string& error) {
    if (!drawn_) {
        error = "no frame has been drawn yet";
        return false;
    }
    int width = 0, height = 0;
    window_.drawableSize(width, height);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    // Rows are packed without padding, as the copy below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run from the bottom up; a PNG's from the top down.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = std::string("no memory for the picture: ") + SDL_GetError();
        return false;
    }
    // The surface may pad its rows, so the target steps by pitch while the source steps by row. At
    // height 720, y = 0 takes GL row 719.
    for (int y = 0; y < height; ++y) {
        auto* to = static_cast<unsigned char*>(surface->pixels) +
                   static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
        std::memcpy(to, pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    // Opaque whatever the buffer's alpha holds.
    for (int y = 0; y < height; ++y) {
        auto* p = static_cast<unsigned char*>(surface->pixels) +
                  static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
        for (int x = 0; x < width; ++x) p[x * 4 + 3] = 255;
    }
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + IMG_GetError();
    // Reached whether or not the save worked, so the surface is freed either way.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace bl
