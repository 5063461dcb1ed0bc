#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "render/DrawList.h"
#include "render/ModelLibrary.h"
#include "render/ParticleRenderer.h"
#include "render/SceneCollector.h"
#include "render/SceneRenderer.h"
#include "render/UiRenderer.h"
#include "render/ViewComposite.h"
#include "render/ViewTarget.h"

namespace bl {

class GlWindow;
class World;

// Draws the world into its window after each frame: the 3D scene through the camera that
// draws into an offscreen view (at a share of the window's size when asked), that view
// composited onto the window (edges smoothed, light mapped, colour graded), then the UI on top
// at the window's full size. It reads the world and never changes it.
class Renderer {
public:
    using Report = std::function<void(const std::string&)>;

    // `report` takes one line per missing or broken model, sprite or font.
    Renderer(GlWindow& window, std::filesystem::path dataDir, Report report);

    // Builds the shaders; false with the reason when the GL context cannot run them.
    bool init(std::string& error);
    // Draws the frame into the back buffer (the caller swaps it).
    void draw(World& world);
    // Pictures of the first frame's sprites, made before the GL context was there.
    void adopt(SpritePictures pictures) { ui_.adopt(std::move(pictures)); }
    // Writes the picture last drawn (still in the back buffer) as a PNG file.
    bool savePng(const std::filesystem::path& file, std::string& error);

    // The 3D view's size as a share of the window's, 0.25 to 1 (the UI stays sharp).
    void setViewScale(float scale);
    float viewScale() const { return viewScale_; }
    // How the view's edges are smoothed: multisampled where the context has it (else as Fxaa),
    // or by the composite's edge filter.
    enum class Antialiasing { None, Fxaa, Msaa };
    void setAntialiasing(Antialiasing mode) { antialiasing_ = mode; }
    Antialiasing antialiasing() const { return antialiasing_; }
    // The sun's shadow map's size in texels square; 0: no shadows.
    void setShadows(int resolution) {
        scene_.setShadows(resolution, kShadowDistance);
        collector_.setShadowReach(resolution > 0 ? kShadowDistance : 0.0f);
    }
    static constexpr float kShadowDistance = 70.0f;  // metres from the camera
    // Shadows, edge smoothing and how far the view reaches, together: low (no shadows, no
    // smoothing, 60 % of the distance), medium (1024 texel shadows, FXAA, the whole distance),
    // high (2048 texel shadows, multisampled where the context has it).
    enum class Quality { Low, Medium, High };
    void setQuality(Quality quality);
    Quality quality() const { return quality_; }
    // Whether the quality is chosen from the time the first frames of the 3D view take (a
    // player's game; never a scripted one, whose pictures must not depend on the machine).
    void setQualityFromFrameTimes(bool on) { measuring_ = on; }
    // Still timing the first frames for that choice (at the full view scale).
    bool choosingQuality() const { return measuring_; }
    // The samples per pixel a multisampled view gets here (0: the context has none).
    int msaaSamples() const { return maxSamples_; }

    bool hasDrawn() const { return drawn_; }
    int lastDrawCalls() const { return drawCalls_; }
    const DrawList& lastDrawList() const { return list_; }

private:
    GlWindow& window_;
    ModelLibrary models_;
    SceneCollector collector_;
    SceneRenderer scene_;
    UiRenderer ui_;
    ViewTarget view_;
    ViewComposite composite_;
    ParticleRenderer particles_;
    DrawList list_;
    float viewScale_ = 1.0f;
    Antialiasing antialiasing_ = Antialiasing::Fxaa;
    int maxSamples_ = 0;
    Quality quality_ = Quality::Medium;
    bool measuring_ = false;
    std::vector<double> frameTimes_;  // seconds between the 3D view's first frames
    double lastDraw_ = -1.0;
    void measureFrame();
    bool drawn_ = false;
    int drawCalls_ = 0;
};

}  // namespace bl
