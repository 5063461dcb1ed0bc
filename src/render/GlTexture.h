#pragma once

#include "render/Gl.h"

namespace bl {

// A new texture of `width` x `height` (`internalFormat`, no pixels yet), read linearly and
// clamped at its edges, as every picture drawn offscreen is (the view, the sun's depth). It is
// left bound, for what else its user sets.
inline GLuint makeLinearTexture(GLint internalFormat, int width, int height, GLenum format,
                                GLenum type) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace bl
