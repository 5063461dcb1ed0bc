#include "frontend/GameWindow.h"

#include <SDL.h>

#include <iostream>

namespace bl {

void GameWindow::report(const std::string& line) {
    std::cerr << "bluelight: " << line << '\n';
}

GameWindow::~GameWindow() {
    // The GL objects go while their context lives, the window after them; then SDL lets go of
    // what it keeps per thread.
    mixer_.reset();
    renderer_.reset();
    window_.reset();
    SDL_Quit();
}

std::unique_ptr<GameWindow> GameWindow::open(const Options& options, std::string& error) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ = GlWindow::open(options.window, error);
    if (!w->window_) return nullptr;
    w->renderer_ = std::make_unique<Renderer>(*w->window_, options.dataDir, &GameWindow::report);
    if (!w->renderer_->init(error)) {
        error = "the GL context cannot draw the game: " + error;
        return nullptr;
    }
    if (options.sound) {
        w->mixer_ = std::make_unique<Mixer>(&GameWindow::report);
        w->dataDir_ = options.dataDir;
    }
    return w;
}

void GameWindow::loadSounds() {
    if (mixer_) mixer_->loadSounds(dataDir_);
}

}  // namespace bl
