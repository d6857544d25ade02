#include "platform/render/SceneRenderer.h"
#include "platform/render/GlProgram.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraProjection.h"
#include "platform/debug/DebugDraw.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace engine {

namespace {

// Local positions are scaled by uScale; capsule vertices also move along y by
// aStretch * uStretch, so one capsule mesh serves every radius and height without
// squashing its caps.
const char* const LitVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aStretch;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uScale;
uniform float uStretch;
uniform vec3 uOffset;
out vec3 vNormal;
void main() {
    vec3 local = aPosition * uScale + vec3(0.0, aStretch * uStretch, 0.0) + uOffset;
    gl_Position = uViewProjection * uModel * vec4(local, 1.0);
    vNormal = uNormalMatrix * aNormal;
}
)";

const char* const LitFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    fragColor = vec4(uColor.rgb * (uAmbient + uLightColor * diffuse), uColor.a);
}
)";

const char* const LineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

const char* const LineFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The camera's own default, for scenes without one.
constexpr Color DefaultBackground{0.19f, 0.3f, 0.47f, 1};

struct Vertex {
    Vector3 position;
    Vector3 normal;
    float stretch = 0;
};

// Triangles are stored with their outward side counter-clockwise in the usual right-handed
// sense; AddTriangle turns any that come out the other way, so the builders need not care.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;

    GLuint Add(const Vector3& p, const Vector3& n, float stretch = 0) {
        vertices.push_back({p, n, stretch});
        return static_cast<GLuint>(vertices.size() - 1);
    }
    void AddTriangle(GLuint a, GLuint b, GLuint c) {
        // Judge with capsule vertices pulled apart, or the side band would have no area.
        auto at = [&](GLuint i) {
            return vertices[i].position + Vector3(0, vertices[i].stretch, 0);
        };
        Vector3 cross = glm::cross(at(b) - at(a), at(c) - at(a));
        if (glm::dot(cross, cross) < 1e-14f) return;  // the rows meeting at a pole
        Vector3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(cross, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
};

MeshData BuildBox() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            Vector3 c = n * 0.5f;
            GLuint a = m.Add(c - u - v, n), b = m.Add(c + u - v, n), d = m.Add(c + u + v, n),
                   e = m.Add(c - u + v, n);
            m.AddTriangle(a, b, d);
            m.AddTriangle(a, d, e);
        }
    return m;
}

// Rows of a sphere from the top pole down. rowStretch gives each row's stretch; a capsule
// repeats its equator row, once for each cap.
void AddSphereRows(MeshData& m, float radius, const std::vector<std::pair<float, float>>& rows,
                   int slices) {
    GLuint first = static_cast<GLuint>(m.vertices.size());
    for (auto [polar, stretch] : rows)
        for (int j = 0; j <= slices; ++j) {
            float azimuth = 2 * Mathf::PI * static_cast<float>(j) / slices;
            Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                      std::sin(polar) * std::sin(azimuth));
            m.Add(n * radius, n, stretch);
        }
    const GLuint stride = static_cast<GLuint>(slices + 1);
    for (GLuint i = 0; i + 1 < rows.size(); ++i)
        for (GLuint j = 0; j < static_cast<GLuint>(slices); ++j) {
            GLuint a = first + i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            m.AddTriangle(a, c, d);
            m.AddTriangle(a, d, b);
        }
}

constexpr int Stacks = 16;
constexpr int Slices = 32;

MeshData BuildSphere() {
    MeshData m;
    std::vector<std::pair<float, float>> rows;
    for (int i = 0; i <= Stacks; ++i) rows.emplace_back(Mathf::PI * i / Stacks, 0.0f);
    AddSphereRows(m, 0.5f, rows, Slices);
    return m;
}

MeshData BuildCapsule() {
    MeshData m;
    std::vector<std::pair<float, float>> rows;
    for (int i = 0; i <= Stacks / 2; ++i) rows.emplace_back(Mathf::PI * i / Stacks, 1.0f);
    for (int i = Stacks / 2; i <= Stacks; ++i) rows.emplace_back(Mathf::PI * i / Stacks, -1.0f);
    AddSphereRows(m, 1.0f, rows, Slices);
    return m;
}

MeshData BuildCylinder() {
    MeshData m;
    for (float y : {0.5f, -0.5f}) {
        Vector3 n(0, y * 2, 0);
        GLuint centre = m.Add(Vector3(0, y, 0), n);
        for (int j = 0; j < Slices; ++j) {
            float a0 = 2 * Mathf::PI * j / Slices, a1 = 2 * Mathf::PI * (j + 1) / Slices;
            GLuint p = m.Add(Vector3(0.5f * std::cos(a0), y, 0.5f * std::sin(a0)), n);
            GLuint q = m.Add(Vector3(0.5f * std::cos(a1), y, 0.5f * std::sin(a1)), n);
            m.AddTriangle(centre, p, q);
        }
    }
    for (int j = 0; j < Slices; ++j) {
        float a0 = 2 * Mathf::PI * j / Slices, a1 = 2 * Mathf::PI * (j + 1) / Slices;
        Vector3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        GLuint a = m.Add(n0 * 0.5f + Vector3(0, 0.5f, 0), n0);
        GLuint b = m.Add(n1 * 0.5f + Vector3(0, 0.5f, 0), n1);
        GLuint c = m.Add(n0 * 0.5f - Vector3(0, 0.5f, 0), n0);
        GLuint d = m.Add(n1 * 0.5f - Vector3(0, 0.5f, 0), n1);
        m.AddTriangle(a, c, d);
        m.AddTriangle(a, d, b);
    }
    return m;
}

struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;

    void Upload(const MeshData& data) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(GLuint)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, stretch)));
        glBindVertexArray(0);
        count = static_cast<GLsizei>(data.indices.size());
    }
    void Release() {
        glDeleteBuffers(1, &ebo);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }
};

}  // namespace

struct SceneRenderer::Gl {
    GLuint lit = 0, lines = 0;
    Mesh meshes[4];  // by PrimitiveShape
    GLuint lineVao = 0, lineVbo = 0;
    struct {
        GLint model, viewProjection, normalMatrix, scale, stretch, offset, color, toLight,
            lightColor, ambient;
    } u{};
    GLint lineViewProjection = -1;
    std::vector<float> lineScratch;
    std::vector<PosedPart> parts;  // reused from character to character
};

SceneRenderer::SceneRenderer() : _gl(std::make_unique<Gl>()) {
    if (std::string problem = gl::ContextProblem(); !problem.empty())
        throw std::runtime_error(problem);
    Gl& g = *_gl;
    g.lit = gl::LinkProgram(LitVertexShader, LitFragmentShader, "lit");
    try {
        g.lines = gl::LinkProgram(LineVertexShader, LineFragmentShader, "line");
    } catch (...) {
        glDeleteProgram(g.lit);
        throw;
    }
    auto at = [&](const char* n) { return glGetUniformLocation(g.lit, n); };
    g.u = {at("uModel"),      at("uViewProjection"), at("uNormalMatrix"), at("uScale"),
           at("uStretch"),    at("uOffset"),         at("uColor"),        at("uToLight"),
           at("uLightColor"), at("uAmbient")};
    g.lineViewProjection = glGetUniformLocation(g.lines, "uViewProjection");

    g.meshes[static_cast<int>(PrimitiveShape::Box)].Upload(BuildBox());
    g.meshes[static_cast<int>(PrimitiveShape::Sphere)].Upload(BuildSphere());
    g.meshes[static_cast<int>(PrimitiveShape::Capsule)].Upload(BuildCapsule());
    g.meshes[static_cast<int>(PrimitiveShape::Cylinder)].Upload(BuildCylinder());

    glGenVertexArrays(1, &g.lineVao);
    glGenBuffers(1, &g.lineVbo);
    glBindVertexArray(g.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    Gl& g = *_gl;
    for (Mesh& m : g.meshes) m.Release();
    glDeleteBuffers(1, &g.lineVbo);
    glDeleteVertexArrays(1, &g.lineVao);
    glDeleteProgram(g.lines);
    glDeleteProgram(g.lit);
}

CameraProjection DefaultViewProjection(int width, int height) {
    CameraProjection p;
    p.position = Vector3(0, 20, -16);
    p.rotation = Mathf::LookRotation(-p.position);
    p.pixelWidth = width;
    p.pixelHeight = height;
    return p;
}

void SceneRenderer::Render(World& world, int width, int height) {
    Gl& g = *_gl;
    Camera* camera = World::Current() == &world ? Camera::main() : nullptr;
    CameraProjection view;
    Color background = DefaultBackground;
    if (camera) {
        view = camera->Projection();
        view.pixelWidth = width;
        view.pixelHeight = height;
        background = camera->backgroundColor;
    } else {
        view = DefaultViewProjection(width, height);
    }
    const Matrix4 viewProjection = view.ProjectionMatrix() * view.ViewMatrix();

    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1);
    gl::ClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glUseProgram(g.lit);
    glUniformMatrix4fv(g.u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    Vector3 toLight = Mathf::Normalized(-light.direction);
    glUniform3f(g.u.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(g.u.lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(g.u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);

    // Capsules scale their caps by the radius and stretch their middle to the height.
    auto draw = [&](PrimitiveShape shape, const Matrix4& model, const Vector3& localSize,
                    const Vector3& offset, const Color& color) {
        Vector3 scale = localSize;
        float stretch = 0;
        if (shape == PrimitiveShape::Capsule) {
            float radius = localSize.x * 0.5f;
            scale = Vector3(radius);
            stretch = std::max(0.0f, localSize.y * 0.5f - radius);
        }
        glm::mat3 linear = glm::mat3(model);
        for (int i = 0; i < 3; ++i) linear[i] *= scale[i];
        float det = glm::determinant(linear);
        if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return;  // flat: nothing to see
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // The world is left-handed, so outward faces reach the screen clockwise; a mirroring
        // transform turns them round.
        glFrontFace(det > 0 ? GL_CW : GL_CCW);
        glUniformMatrix4fv(g.u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(g.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform3f(g.u.scale, scale.x, scale.y, scale.z);
        glUniform1f(g.u.stretch, stretch);
        glUniform3f(g.u.offset, offset.x, offset.y, offset.z);
        glUniform4f(g.u.color, color.r, color.g, color.b, color.a);
        const Mesh& mesh = g.meshes[static_cast<int>(shape)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    };

    for (PrimitiveRenderer* r : world.scene().FindObjectsOfType<PrimitiveRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!FrustumContains(viewProjection, r->bounds())) continue;
        draw(r->shape, r->transform().localToWorldMatrix(), r->LocalSize(), r->offset, r->color);
    }
    for (CharacterRenderer* r : world.scene().FindObjectsOfType<CharacterRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!FrustumContains(viewProjection, r->bounds())) continue;
        r->Pose(g.parts);
        for (const PosedPart& p : g.parts) draw(p.shape, p.world, p.size, Vectors::zero, p.color);
    }

    DebugDraw::RunProviders();
    const auto& lines = DebugDraw::Lines();
    if (DebugDraw::Enabled() && !lines.empty()) {
        // Drawn over everything: a collider inside a wall is still worth seeing.
        glDisable(GL_DEPTH_TEST);
        g.lineScratch.clear();
        g.lineScratch.reserve(lines.size() * 14);
        for (const DebugLine& l : lines)
            for (const Vector3& p : {l.from, l.to})
                g.lineScratch.insert(g.lineScratch.end(),
                                     {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        glUseProgram(g.lines);
        glUniformMatrix4fv(g.lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glBindVertexArray(g.lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.lineScratch.size() * sizeof(float)),
                     g.lineScratch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
        glEnable(GL_DEPTH_TEST);
    }
    DebugDraw::Clear();
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
