#pragma once

#include "render/Gl.h"

#include <string>

namespace bl {

// A linked shader program made of one vertex and one fragment source, each given after the
// context's GLSL prefix line. Owns the GL object.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's or linker's words in `error`, when it does not build.
    bool build(const char* prefix, const char* vertex, const char* fragment, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace bl
