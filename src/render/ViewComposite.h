#pragma once

#include <string>

#include "render/GlProgram.h"

namespace bl {

struct ColourGrade;
class ViewTarget;

// Puts the drawn 3D view on the screen at the window's size: edges smoothed (FXAA) when asked,
// the view's light mapped to the screen's range with a soft shoulder for the highlights, then
// the scene's colour grade and a light vignette. One draw.
class ViewComposite {
public:
    ViewComposite() = default;
    ~ViewComposite();
    ViewComposite(const ViewComposite&) = delete;
    ViewComposite& operator=(const ViewComposite&) = delete;

    bool init(const char* glslPrefix, std::string& error);
    // Draws `view` over the bound framebuffer of `width` x `height` pixels.
    void draw(const ViewTarget& view, const ColourGrade& grade, bool fxaa, int width, int height);

private:
    GlProgram program_;
    GLuint emptyVao_ = 0;
    GLint view_ = -1, texel_ = -1, fxaa_ = -1, exposure_ = -1, contrast_ = -1, saturation_ = -1,
          tint_ = -1, vignette_ = -1;
};

}  // namespace bl
