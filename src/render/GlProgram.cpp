/*
 * Compiles two shaders and links them into one program, passing on the driver's log when a step
 * fails. A failed step deletes the GL objects made so far, and a failed link puts id_ back to 0 so
 * the destructor does not delete it again. A GL context must be current throughout.
 */
#include "render/GlProgram.h"

#include <vector>

namespace bl {

namespace {

// A shader's or a program's log: glGetShaderiv / glGetShaderInfoLog or their program twins.
template <class GetInt, class GetLog>
std::string logOf(GLuint id, GetInt getInt, GetLog getLog) {
    GLint length = 0;
    getInt(id, GL_INFO_LOG_LENGTH, &length);
    // The extra zeroed char keeps the string terminated even when the driver reports a length of
    // 0.
    std::vector<char> log(static_cast<std::size_t>(length) + 1);
    getLog(id, length, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum kind, const char* prefix, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // GL joins the two strings in order, so the prefix's #version line comes first.
    const char* parts[] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + logOf(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* prefix, const char* vertex, const char* fragment,
                      std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, prefix, vertex, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, prefix, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and goes with its program, so this can
    // precede the link check.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader program: " + logOf(id_, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace bl
