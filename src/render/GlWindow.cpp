/*
 * Opens an SDL window with a GL context, trying ES first and desktop core second, and keeps both
 * until destruction. open records which kind it got and whether the window can be seen; glslPrefix
 * and swap choose their behaviour from those two flags.
 */
#include "render/GlWindow.h"

#include <SDL.h>
#include "render/Gl.h"

namespace bl {

namespace {

struct Attempt {
    int profile, major, minor, flags;
};

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool unseen =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // An unseen driver is refused unless the options allow it or SDL_VIDEODRIVER is non-empty. An
    // empty variable counts as not asking.
    if (unseen && !options.allowUnseen && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->unseen_ = unseen;
    // In order of preference: the loop stops at the first that yields a context.
    const Attempt attempts[] = {
        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0},
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG}};
    std::string why;
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when it creates the window and the context, so they come
        // first; the reset clears what the previous try set.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, a.flags);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        // A context may be refused for a window made for another kind: a fresh window each try.
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!w->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->es_ = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        // Both refusals are kept, joined by "; ", so the final message explains each try.
        why += std::string(why.empty() ? "" : "; ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        error = "no OpenGL ES 3.0 or OpenGL 3.3 context: " + why;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // This acts on the current context, which SDL_GL_CreateContext has just set. The result is not
    // checked: a driver that refuses vsync still gives a usable window.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return w;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* GlWindow::glslPrefix() const {
    // GLSL ES gives fragment shaders no default float precision, so the ES prefix sets one;
    // desktop GLSL needs none.
    return es_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::swap() {
    // A window nobody sees (SDL's offscreen one) shows nothing, and its swap does not finish
    // the frame: the driver would keep every frame's work queued, and its memory.
    if (unseen_) {
        glFinish();
        return;
    }
    SDL_GL_SwapWindow(window_);
}

void GlWindow::toggleFullscreen() {
    // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts as
    // full and goes back to a window.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace bl
