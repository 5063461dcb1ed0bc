#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "audio/Mixer.h"
#include "render/GlWindow.h"
#include "render/Renderer.h"

namespace bl {

class World;

// The window, what draws into it and the sound device: everything the drawn game has that
// the headless one does not. Problems with art (a missing model, sprite or font) and with
// sound are reported on standard error, apart from the game's own output.
class GameWindow {
public:
    struct Options {
        GlWindow::Options window;
        std::filesystem::path dataDir;
        bool sound = true;
    };

    // nullptr with the reason when there is no window or no GL context to be had.
    static std::unique_ptr<GameWindow> open(const Options& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    GlWindow& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    // Draws `world` into the back buffer; show() puts it on screen.
    void draw(World& world) { renderer_->draw(world); }
    void show() { window_->swap(); }
    // The sound of `world`'s frame: once a frame, after its step.
    void hear(World& world) {
        if (mixer_) mixer_->play(world);
    }
    bool hasSound() const { return mixer_ && mixer_->isOpen(); }
    // Makes the game's sounds (a tenth of a second or so): the played game does it once its
    // first frame is on screen, so the window is not blank while they are made.
    void loadSounds();

    static void report(const std::string& line);

private:
    GameWindow() = default;

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Mixer> mixer_;
    std::filesystem::path dataDir_;
};

}  // namespace bl
