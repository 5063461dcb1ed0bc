#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "render/DrawList.h"
#include "render/ModelLibrary.h"
#include "render/SceneCollector.h"
#include "render/SceneRenderer.h"
#include "render/UiRenderer.h"

namespace bl {

class GlWindow;
class World;

// Draws the world into its window after each frame: the 3D scene through the camera that
// draws, then the UI on top. It reads the world and never changes it.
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

    bool hasDrawn() const { return drawn_; }
    int lastDrawCalls() const { return drawCalls_; }
    const DrawList& lastDrawList() const { return list_; }

private:
    GlWindow& window_;
    ModelLibrary models_;
    SceneCollector collector_;
    SceneRenderer scene_;
    UiRenderer ui_;
    DrawList list_;
    bool drawn_ = false;
    int drawCalls_ = 0;
};

}  // namespace bl
