#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "render/GlProgram.h"

namespace bl {

struct ColourGrade;
class ViewTarget;

// The grade's saturation, contrast and tint as one linear step: matrix * colour + offset.
struct GradeMatrix {
    glm::mat3 matrix{1.0f};
    glm::vec3 offset{0.0f};
};
GradeMatrix gradeMatrix(const ColourGrade& grade);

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
    struct Pass {
        GlProgram program;
        GLint view = -1, texel = -1, exposure = -1, gradeMatrix = -1, gradeOffset = -1,
              vignette = -1;
        bool build(const std::string& prefix, std::string& error);
    };
    Pass plain_, smoothed_;
    GLuint emptyVao_ = 0;
};

}  // namespace bl
