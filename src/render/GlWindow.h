#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace bl {

// The game's window with its GL context: OpenGL ES 3.0 where the driver has it, else desktop
// GL 3.3 core. The shaders are written once for both; glslPrefix() is the line they start with.
class GlWindow {
public:
    struct Options {
        std::string title = "Bluelight";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool vsync = true;
        // SDL falls back to a window nobody sees when there is no display; a player's game
        // refuses that unless SDL_VIDEODRIVER asks for it.
        bool allowUnseen = false;
    };

    // nullptr, with a message a player can act on in `error`, when no window or no context can
    // be had.
    static std::unique_ptr<GlWindow> open(const Options& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    bool isEs() const { return es_; }
    const char* glslPrefix() const;
    // The size of the picture in pixels (may differ from the window's in points).
    void drawableSize(int& width, int& height) const;
    void swap();
    void toggleFullscreen();

private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool unseen_ = false;  // SDL's offscreen or dummy window
};

}  // namespace bl
