/*
 * Builds OpenGL programs from shader sources written for desktop GLSL 3.30. LinkProgram compiles
 * both stages through CompileShader, which first passes the text through InDialect, so the dialect
 * set at that moment decides what the driver sees. Changing the dialect leaves programs already
 * linked as they are.
 */
#include "platform/render/GlProgram.h"

#include <stdexcept>
#include <string>

#include "platform/render/ShaderDialect.h"

namespace engine::gl {

namespace {
#ifdef __EMSCRIPTEN__
ShaderDialect g_dialect = ShaderDialect::Es300;
#else
ShaderDialect g_dialect = ShaderDialect::Desktop330;
#endif

// Swaps the version line for the ES one plus default precisions. A source that does not begin with
// the exact desktop version line is returned unchanged.
std::string InDialect(const char* source) {
    std::string text(source);
    if (g_dialect == ShaderDialect::Desktop330) return text;
    const std::string desktop = "#version 330 core";
    if (text.compare(0, desktop.size(), desktop) != 0) return text;
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;" +
           text.substr(desktop.size());
}

GLuint CompileShader(GLenum type, const char* source, const char* name) {
    GLuint shader = glCreateShader(type);
    const std::string text = InDialect(source);
    const char* chars = text.c_str();
    glShaderSource(shader, 1, &chars, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // The log has to be copied out before the shader that holds it is deleted.
        glDeleteShader(shader);
        throw std::runtime_error(std::string("The ") + name + " shader does not compile: " + log);
    }
    return shader;
}
}  // namespace

void SetShaderDialect(ShaderDialect dialect) {
    g_dialect = dialect;
}

ShaderDialect shaderDialect() {
    return g_dialect;
}

GLuint LinkProgram(const char* vertex, const char* fragment, const char* name) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it goes when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("The ") + name + " shader does not link: " + log);
    }
    return program;
}

}  // namespace engine::gl
