#pragma once
// The shading language the renderer's shaders are compiled as. They are written once, for
// OpenGL 3.3 core, inside what OpenGL ES 3.0 also has; Es300 swaps their version line for
// "#version 300 es" with default precisions, as a WebGL 2 build does, so a desktop driver that
// accepts ES shaders can check them.
namespace engine::gl {

enum class ShaderDialect { Desktop330, Es300 };

void SetShaderDialect(ShaderDialect dialect);
ShaderDialect shaderDialect();

}  // namespace engine::gl
