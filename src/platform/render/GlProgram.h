#pragma once
// Shader programs from source text. Only render/ code includes this (it pulls in GL).
#include "platform/render/Gl.h"

namespace engine::gl {

// Compiles and links a vertex and a fragment shader; throws with the driver's log, naming the
// program, when either step fails.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name);

}  // namespace engine::gl
