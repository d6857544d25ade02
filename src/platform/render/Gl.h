#pragma once
// The OpenGL API the renderer draws with, and the one place that knows its two dialects:
// OpenGL 3.3 core through epoxy on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser. The
// renderer keeps to what both have; the few calls that differ are here. Only render/ code
// includes this (it pulls in GL).
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// Empty when the current context can run the renderer, otherwise what it lacks.
std::string ContextProblem();

void ClearDepth(float depth);

}  // namespace engine::gl
