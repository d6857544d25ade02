/*
 * Draws a world's scene into the framebuffer that is bound on entry, in a fixed order: the light's
 * depth map, lit solid shapes, decals, see-through outlines, trails, particles and debug lines.
 * The constructor links the programs, builds the unit meshes and creates the buffers and the
 * shadow map; Gl holds them together with scratch vectors reused from frame to frame. Render
 * settles the view and the scene's colours, then looks up the renderers pass by pass. The passes
 * share OpenGL state, so a depth, blend or culling setting left by one is what the next starts
 * from. An OpenGL context must be current throughout.
 */
#include "platform/render/SceneRenderer.h"
#include "platform/render/GlProgram.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraProjection.h"
#include "platform/debug/DebugDraw.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/graphics/DecalRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/graphics/VisualEffects.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/time/Time.h"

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
uniform mat4 uLightViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uScale;
uniform float uStretch;
uniform vec3 uOffset;
out vec3 vNormal;
out vec4 vLightClip;
out vec3 vWorld;
void main() {
    vec3 local = aPosition * uScale + vec3(0.0, aStretch * uStretch, 0.0) + uOffset;
    vec4 world = uModel * vec4(local, 1.0);
    gl_Position = uViewProjection * world;
    vLightClip = uLightViewProjection * world;
    vNormal = uNormalMatrix * aNormal;
    vWorld = world.xyz;
}
)";

// Shadowed by the directional light's depth map (four taps, so edges are soft), plus the
// material's own light, faded into the fog colour from uFog.x to uFog.y units from the eye
// (no fog when uFog.y is 0). uFlat, when its alpha is above 0, is drawn as it is: the
// see-through outline of a hidden body.
const char* const LitFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vLightClip;
in vec3 vWorld;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec4 uFlat;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;
float Lit(vec3 n) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, uToLight), 0.0));
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    return s * 0.25;
}
void main() {
    if (uFlat.a > 0.0) {
        fragColor = uFlat;
        return;
    }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0) * Lit(n);
    vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
    float fog = uFog.y > uFog.x ? clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(lit, uFogColor, fog), uColor.a);
}
)";

// Paired with LitVertexShader for the shadow pass. That framebuffer has no colour buffer, so the
// colour goes nowhere and the depth written by rasterising is the result.
const char* const DepthFragmentShader = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One quad per particle, placed from the instance data: a square facing the camera, a strip
// along the particle's velocity (uStretched), or a square lying flat (uFlatQuads).
const char* const ParticleVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aAxis;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform float uFlatQuads;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec3 centre = aCentreSize.xyz;
    float size = aCentreSize.w;
    vec3 p;
    if (dot(aAxis.xyz, aAxis.xyz) > 1e-8) {
        vec3 toCamera = normalize(uCameraPosition - centre);
        vec3 side = cross(aAxis.xyz, toCamera);
        float l = length(side);
        side = l > 1e-6 ? side / l : uCameraRight;
        p = centre + side * (aCorner.x * size) - aAxis.xyz * (aCorner.y + 0.5);
    } else if (uFlatQuads > 0.5) {
        p = centre + vec3(aCorner.x, 0.0, aCorner.y) * size;
    } else {
        p = centre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * size;
    }
    gl_Position = uViewProjection * vec4(p, 1.0);
    vColor = aColor;
    vCorner = aCorner;
}
)";

// d is 0 in the middle and 1 at the quad's edge, so a particle is solid up to d = 0.6 and then
// fades: at 0.8, soft is 0.2 * 2.5 = 0.5. Stretched quads fade across their width alone, the
// others as a disc whose square corners are discarded.
const char* const ParticleFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
uniform vec3 uEmission;
uniform float uStretchedQuads;
out vec4 fragColor;
void main() {
    float d = uStretchedQuads > 0.5 ? abs(vCorner.x) * 2.0 : length(vCorner) * 2.0;
    float soft = clamp((1.0 - d) * 2.5, 0.0, 1.0);
    if (soft <= 0.0) discard;
    fragColor = vec4(vColor.rgb + uEmission, vColor.a * soft);
}
)";

// A splat in the decal's local xy plane: a ragged disc from a few lobes of the angle, seeded
// per decal, fading at the rim.
const char* const DecalVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec2 uSize;
out vec2 vLocal;
void main() {
    vLocal = aCorner * 2.0;
    gl_Position = uViewProjection * uModel * vec4(aCorner * uSize, 0.0, 1.0);
}
)";

// vLocal runs from -1 to 1 across the quad. The three waves add up to at most 0.26, so with a
// roughness of 1 the rim stays between 0.46 and 0.98 and inside the quad. The angle is multiplied
// by whole numbers so that the outline closes where atan jumps from pi to -pi.
const char* const DecalFragmentShader = R"(#version 330 core
in vec2 vLocal;
uniform vec4 uColor;
uniform float uSeed;
uniform float uRoughness;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = atan(vLocal.y, vLocal.x);
    float edge = 0.72 + uRoughness * (0.12 * sin(a * 5.0 + uSeed) + 0.08 * sin(a * 9.0 + uSeed * 2.3)
                                      + 0.06 * sin(a * 14.0 + uSeed * 0.7));
    // A few drops thrown beyond the pool.
    float drops = step(0.93, sin(a * 7.0 + uSeed * 1.7)) * step(r, 0.98) * step(0.8, r);
    float inside = max(1.0 - smoothstep(edge - 0.06, edge, r), drops);
    if (inside <= 0.01) discard;
    float dark = 0.75 + 0.25 * smoothstep(0.0, edge, r);
    fragColor = vec4(uColor.rgb * dark, uColor.a * inside);
}
)";

// Positions arrive in world space, so there is no model matrix. Trails and debug lines share this
// program and its layout of three position floats and four colour floats.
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

// Passes the interpolated colour through, which is how a trail fades smoothly between its points.
const char* const LineFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The camera's own default, for scenes without one.
constexpr Color DefaultBackground{0.19f, 0.3f, 0.47f, 1};

// Uploaded byte for byte by Mesh::Upload, which takes the attribute offsets from these members.
// stretch is 1 on a capsule's upper half, -1 on its lower half and 0 on the other shapes.
struct Vertex {
    Vector3 position;
    Vector3 normal;
    float stretch = 0;
};

// Triangles are stored with their outward side counter-clockwise in the usual right-handed
// sense; AddTriangle turns any that come out the other way, so the builders need not care.
struct MeshData {
    // Shared by the triangles through indices; a corner is repeated where its normal or stretch
    // has to differ.
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;

    // Returns the new vertex's index, to be handed to AddTriangle.
    GLuint Add(const Vector3& p, const Vector3& n, float stretch = 0) {
        vertices.push_back({p, n, stretch});
        return static_cast<GLuint>(vertices.size() - 1);
    }
    // The three vertices must already have been added. The winding is judged against the sum of
    // their normals, so the normals have to point outwards.
    void AddTriangle(GLuint a, GLuint b, GLuint c) {
        // Judge with capsule vertices pulled apart, or the side band would have no area.
        auto at = [&](GLuint i) {
            return vertices[i].position + Vector3(0, vertices[i].stretch, 0);
        };
        Vector3 cross = glm::cross(at(b) - at(a), at(c) - at(a));
        // The squared length is compared with a small number rather than zero, because rounding
        // can leave a pole's vertices slightly apart.
        if (glm::dot(cross, cross) < 1e-14f) return;  // the rows meeting at a pole
        Vector3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // A negative dot product means that the triangle faces inwards; exchanging two corners
        // reverses it.
        if (glm::dot(cross, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
};

// A cube from -0.5 to 0.5, so the scale is the box's full size. Each face has four corners of its
// own, 24 in all, because corners shared between faces could not keep flat normals.
MeshData BuildBox() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0), u(0), v(0);
            n[axis] = side;
            // u and v lie along the two axes other than the face's own: for axis 2 they are 0 and
            // 1. The corners a, b, d, e therefore go round the face in order.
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
    // Indices count from the vertices already in the mesh, so rows can be appended to existing
    // data.
    GLuint first = static_cast<GLuint>(m.vertices.size());
    // The column at j = slices repeats the position of j = 0, which closes the ring. A row
    // therefore has slices + 1 vertices, and that is the stride used below.
    for (auto [polar, stretch] : rows)
        for (int j = 0; j <= slices; ++j) {
            float azimuth = 2 * Mathf::PI * static_cast<float>(j) / slices;
            Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                      std::sin(polar) * std::sin(azimuth));
            m.Add(n * radius, n, stretch);
        }
    const GLuint stride = static_cast<GLuint>(slices + 1);
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (GLuint i = 0; i + 1 < rows.size(); ++i)
        for (GLuint j = 0; j < static_cast<GLuint>(slices); ++j) {
            // a and b are neighbours in one row, c and d lie below them in the next. At the top
            // pole a and b coincide, so the triangle a, d, b has no area and AddTriangle drops it.
            GLuint a = first + i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            m.AddTriangle(a, c, d);
            m.AddTriangle(a, d, b);
        }
}

// Must stay even: BuildCapsule splits the rows at Stacks / 2, which is the equator only when
// nothing is lost in the division.
constexpr int Stacks = 16;
constexpr int Slices = 32;

// The radius is 0.5, so the scale is the diameter. With 17 rows of 33 vertices the mesh has 561.
MeshData BuildSphere() {
    MeshData m;
    std::vector<std::pair<float, float>> rows;
    for (int i = 0; i <= Stacks; ++i) rows.emplace_back(Mathf::PI * i / Stacks, 0.0f);
    AddSphereRows(m, 0.5f, rows, Slices);
    return m;
}

// The radius is 1, so the scale is the radius itself. Row 8, the equator, is entered twice, with
// stretch 1 and then -1; the band between the two copies becomes the straight side once the shader
// pulls them apart.
MeshData BuildCapsule() {
    MeshData m;
    std::vector<std::pair<float, float>> rows;
    for (int i = 0; i <= Stacks / 2; ++i) rows.emplace_back(Mathf::PI * i / Stacks, 1.0f);
    for (int i = Stacks / 2; i <= Stacks; ++i) rows.emplace_back(Mathf::PI * i / Stacks, -1.0f);
    AddSphereRows(m, 1.0f, rows, Slices);
    return m;
}

// Diameter and height are both 1. The caps and the side keep separate vertices because at the rim
// one normal points along y and the other outwards.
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
    // Two normals per segment, one for each edge, let the lighting run smoothly round the side
    // although it is made of flat strips.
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

// Holds bare OpenGL names and has no destructor: Release must be called while the context is
// current, and a copy would share the same objects.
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
        // A vertex array remembers its element buffer, so this has to be bound while vao is.
        // Drawing then needs nothing but the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(GLuint)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Locations 0, 1 and 2 match the layout declared in LitVertexShader.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, stretch)));
        // Unbound so that later buffer and attribute calls do not alter this mesh's setup.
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

// Everything the renderer keeps between frames: OpenGL names, uniform locations and scratch
// vectors whose capacity is reused.
struct SceneRenderer::Gl {
    GLuint lit = 0, lines = 0, depth = 0, particles = 0, decals = 0;
    Mesh meshes[4];  // by PrimitiveShape
    GLuint lineVao = 0, lineVbo = 0;
    GLuint quadVao = 0, quadVbo = 0, instanceVbo = 0;  // particles: corners, then instances
    GLuint decalVao = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    // The constructor fills this by position, so the order of the members must match the order of
    // its lookups; a swapped pair would still compile.
    struct {
        GLint model, viewProjection, lightViewProjection, normalMatrix, scale, stretch, offset,
            color, emission, flat, toLight, lightColor, ambient, shadowTexel, shadowMap, eye, fog,
            fogColor;
    } u{};
    // Locations in the depth program. They are looked up separately because the same uniform name
    // can have another location in another program.
    struct {
        GLint model, viewProjection, lightViewProjection, scale, stretch, offset;
    } d{};
    struct {
        GLint viewProjection, cameraRight, cameraUp, cameraPosition, flatQuads, emission,
            stretchedQuads;
    } p{};
    struct {
        GLint viewProjection, model, size, color, seed, roughness;
    } k{};
    GLint lineViewProjection = -1;
    // Vertex data for one trail at a time, and later for all the debug lines.
    std::vector<float> lineScratch;
    std::vector<PosedPart> parts;  // reused from character to character
    std::vector<ParticleInstance> instances;
    std::vector<DecalRenderer*> decalScratch;
};

namespace {

// With the radius below, 44 units are spread over 2048 texels, about 0.02 units each. A larger
// radius at the same size makes the shadows coarser.
constexpr int ShadowMapSize = 2048;  // texels per side
constexpr float ShadowRadius = 22;   // units around the point the camera looks at

// Records each program in made, and when a link fails deletes those already recorded. The
// SceneRenderer destructor does not run when its constructor throws, so nothing else would free
// them.
GLuint Program(const char* vs, const char* fs, const char* name, std::vector<GLuint>& made) {
    try {
        GLuint program = gl::LinkProgram(vs, fs, name);
        made.push_back(program);
        return program;
    } catch (...) {
        for (GLuint m : made) glDeleteProgram(m);
        throw;
    }
}

}  // namespace

SceneRenderer::SceneRenderer() : _gl(std::make_unique<Gl>()) {
    // Checked before anything is created, so a context that is too old is reported by this message
    // rather than by a shader error.
    if (std::string problem = gl::ContextProblem(); !problem.empty())
        throw std::runtime_error(problem);
    Gl& g = *_gl;
    std::vector<GLuint> made;
    g.lit = Program(LitVertexShader, LitFragmentShader, "lit", made);
    g.lines = Program(LineVertexShader, LineFragmentShader, "line", made);
    // Uses the lit pass's vertex shader, so shadows come from exactly the shapes that are drawn,
    // capsule stretch included.
    g.depth = Program(LitVertexShader, DepthFragmentShader, "shadow depth", made);
    g.particles = Program(ParticleVertexShader, ParticleFragmentShader, "particle", made);
    g.decals = Program(DecalVertexShader, DecalFragmentShader, "decal", made);
    auto at = [&](GLuint prog, const char* n) { return glGetUniformLocation(prog, n); };
    // Keep this in the order of the members of u.
    g.u = {at(g.lit, "uModel"),
           at(g.lit, "uViewProjection"),
           at(g.lit, "uLightViewProjection"),
           at(g.lit, "uNormalMatrix"),
           at(g.lit, "uScale"),
           at(g.lit, "uStretch"),
           at(g.lit, "uOffset"),
           at(g.lit, "uColor"),
           at(g.lit, "uEmission"),
           at(g.lit, "uFlat"),
           at(g.lit, "uToLight"),
           at(g.lit, "uLightColor"),
           at(g.lit, "uAmbient"),
           at(g.lit, "uShadowTexel"),
           at(g.lit, "uShadowMap"),
           at(g.lit, "uEye"),
           at(g.lit, "uFog"),
           at(g.lit, "uFogColor")};
    g.d = {
        at(g.depth, "uModel"), at(g.depth, "uViewProjection"), at(g.depth, "uLightViewProjection"),
        at(g.depth, "uScale"), at(g.depth, "uStretch"),        at(g.depth, "uOffset")};
    g.p = {at(g.particles, "uViewProjection"), at(g.particles, "uCameraRight"),
           at(g.particles, "uCameraUp"),       at(g.particles, "uCameraPosition"),
           at(g.particles, "uFlatQuads"),      at(g.particles, "uEmission"),
           at(g.particles, "uStretchedQuads")};
    g.k = {at(g.decals, "uViewProjection"), at(g.decals, "uModel"), at(g.decals, "uSize"),
           at(g.decals, "uColor"),          at(g.decals, "uSeed"),  at(g.decals, "uRoughness")};
    g.lineViewProjection = glGetUniformLocation(g.lines, "uViewProjection");

    // The enum's value is the index into the array, so the four shapes must have the values 0 to
    // 3, and a new shape needs a larger array.
    g.meshes[static_cast<int>(PrimitiveShape::Box)].Upload(BuildBox());
    g.meshes[static_cast<int>(PrimitiveShape::Sphere)].Upload(BuildSphere());
    g.meshes[static_cast<int>(PrimitiveShape::Capsule)].Upload(BuildCapsule());
    g.meshes[static_cast<int>(PrimitiveShape::Cylinder)].Upload(BuildCylinder());

    glGenVertexArrays(1, &g.lineVao);
    glGenBuffers(1, &g.lineVbo);
    glBindVertexArray(g.lineVao);
    // The attribute calls record this buffer in the vertex array. It has no storage yet; the trail
    // and debug passes fill it just before drawing.
    glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    // The particle quad: four corners as a strip, then one record per particle.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &g.quadVao);
    glGenBuffers(1, &g.quadVbo);
    glGenBuffers(1, &g.instanceVbo);
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    // The record is read as three groups of four floats for locations 1 to 3, so a change to
    // ParticleInstance must also change the loop and the particle shader. Location 2, for example,
    // starts 16 bytes in.
    static_assert(sizeof(ParticleInstance) == 12 * sizeof(float));
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
        // Advances these attributes once per particle instead of once per corner.
        glVertexAttribDivisor(a, 1);
    }
    glGenVertexArrays(1, &g.decalVao);
    glBindVertexArray(g.decalVao);
    // Decals use the same four corners, but through their own vertex array, so the instance
    // attributes stay out of their draws.
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    // The light's depth map, compared in the lit shader.
    glGenTextures(1, &g.shadowMap);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
    // Allocates storage without contents; the shadow pass clears and fills it in Render.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // With comparison on, linear filtering usually blends the results of neighbouring texels,
    // which softens each of the shader's four taps further.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs the comparison mode. LEQUAL gives 1, lit, where the fragment's depth
    // is no greater than the one the light stored.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowMap, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing to and reading from colour are switched off for
    // this framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Must run while the context that created these objects is still current.
SceneRenderer::~SceneRenderer() {
    Gl& g = *_gl;
    for (Mesh& m : g.meshes) m.Release();
    glDeleteFramebuffers(1, &g.shadowFbo);
    glDeleteTextures(1, &g.shadowMap);
    GLuint buffers[] = {g.lineVbo, g.quadVbo, g.instanceVbo};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {g.lineVao, g.quadVao, g.decalVao};
    glDeleteVertexArrays(3, arrays);
    for (GLuint prog : {g.lines, g.lit, g.depth, g.particles, g.decals}) glDeleteProgram(prog);
}

// The view for a world without a usable camera: 20 up and 16 back, turned towards the origin,
// since the negated position is the direction from the eye to it.
CameraProjection DefaultViewProjection(int width, int height) {
    CameraProjection p;
    p.position = Vector3(0, 20, -16);
    p.rotation = Mathf::LookRotation(-p.position);
    p.pixelWidth = width;
    p.pixelHeight = height;
    return p;
}

namespace {

// What the light sees: an orthographic box around the point the camera looks at on the
// ground, so the shadows near the action are sharp wherever the camera goes.
Matrix4 LightViewProjection(const CameraProjection& view, const Vector3& lightDirection) {
    Vector3 forward = view.rotation * Vectors::forward;
    // Used when the view is level or upward and has no useful meeting point with the ground.
    Vector3 focus = view.position + forward * 12.0f;
    // Follows the view down to y = 0. The default view has forward.y of about -0.78, so it goes 20
    // / 0.78, about 25.6 units, and lands on the origin. The -0.05 limit keeps a nearly level view
    // from throwing the focus far away.
    if (forward.y < -0.05f) focus = view.position + forward * (-view.position.y / forward.y);
    Vector3 dir = Mathf::Normalized(lightDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a light shining
    // almost straight down takes forward instead.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vectors::forward : Vectors::up;
    // The light's eye sits 60 units before the focus. With the depth range of 1 to 140, casters
    // are kept from 59 units in front of the focus to 80 behind it.
    Matrix4 lightView = glm::lookAt(focus - dir * 60.0f, focus, up);
    Matrix4 ortho =
        glm::ortho(-ShadowRadius, ShadowRadius, -ShadowRadius, ShadowRadius, 1.0f, 140.0f);
    return ortho * lightView;
}

}  // namespace

// Expects the target framebuffer to be bound already, with width and height as its size in pixels.
// Drawing order matters here: solid shapes write the depth that the later passes test against.
void SceneRenderer::Render(World& world, int width, int height) {
    Gl& g = *_gl;
    // The main camera is asked for only when this world is the current one; any other world is
    // drawn with the default view.
    Camera* camera = World::Current() == &world ? Camera::main() : nullptr;
    CameraProjection view;
    Color background = DefaultBackground;
    if (camera) {
        view = camera->ViewProjection();
        // The target's size replaces the camera's own, so the proportions fit the framebuffer
        // being drawn.
        view.pixelWidth = width;
        view.pixelHeight = height;
        background = camera->backgroundColor;
    } else {
        view = DefaultViewProjection(width, height);
    }
    const Matrix4 viewProjection = view.ProjectionMatrix() * view.ViewMatrix();
    const Matrix4 lightViewProjection = LightViewProjection(view, light.direction);
    Scene& scene = world.scene();
    // The scene's own look, where its file gives one.
    background = scene.ColorSetting("skyColor").value_or(background);
    // The scene's setting wins, and the renderer's light fills in where it is absent. Fog, below,
    // falls back to the background chosen just above, so distant shapes fade into the sky.
    const Color lightColor = scene.ColorSetting("lightColor").value_or(light.color);
    const Color ambient = scene.ColorSetting("ambientColor").value_or(light.ambient);
    const Color fogColor = scene.ColorSetting("fogColor").value_or(background);
    // With both absent the end is not past the start, which the shader treats as no fog.
    const float fogStart = scene.Setting("fogStart", 0), fogEnd = scene.Setting("fogEnd", 0);

    GLint screenFbo = 0;
    // The caller may be drawing into a framebuffer other than 0, so its name is kept and bound
    // again after the shadow pass.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);

    // Capsules scale their caps by the radius and stretch their middle to the height.
    struct Placement {
        Vector3 scale;
        float stretch;
        glm::mat3 linear;
        float det;
    };
    // A capsule of size (1, 2, 1) gets radius 0.5 and stretch 1 - 0.5 = 0.5, so it reaches 0.5 +
    // 0.5 = 1 above and below its centre. When the height is less than the diameter, the stretch
    // stops at 0 and a sphere remains.
    auto place = [](PrimitiveShape shape, const Matrix4& model, const Vector3& localSize) {
        Placement pl{localSize, 0, glm::mat3(model), 0};
        if (shape == PrimitiveShape::Capsule) {
            float radius = localSize.x * 0.5f;
            pl.scale = Vector3(radius);
            pl.stretch = std::max(0.0f, localSize.y * 0.5f - radius);
        }
        // Scales the columns, which equals applying the scale before the model matrix, as the
        // vertex shader does. The determinant then tells whether the whole transform is flat or
        // mirrored.
        for (int i = 0; i < 3; ++i) pl.linear[i] *= pl.scale[i];
        pl.det = glm::determinant(pl.linear);
        return pl;
    };
    auto drawMesh = [&](PrimitiveShape shape) {
        const Mesh& mesh = g.meshes[static_cast<int>(shape)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    };
    // Every solid shape of the scene, handed to a drawing function.
    auto forEachShape = [&](const Matrix4& frustum, auto&& fn) {
        // The caller's matrix decides what is skipped: the light's for the shadow pass, the
        // camera's for the visible ones. A shape outside the view can therefore still cast a
        // shadow into it.
        for (PrimitiveRenderer* r : scene.FindObjectsOfType<PrimitiveRenderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            if (!FrustumContains(frustum, r->bounds())) continue;
            fn(r->shape, r->transform().localToWorldMatrix(), r->LocalSize(), r->offset,
               r->shownColor(), *r);
        }
        for (CharacterRenderer* r : scene.FindObjectsOfType<CharacterRenderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            if (!FrustumContains(frustum, r->bounds())) continue;
            // g.parts is filled again for the next character, so a drawing function must not keep
            // references to a part.
            r->Pose(g.parts);
            for (const PosedPart& p : g.parts)
                fn(p.shape, p.world, p.size, Vectors::zero, p.color, *r);
        }
    };

    // 1. The light's depth map. Both faces are drawn, so thin parts still cast.
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so writing has to be on before the depth map is cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(g.depth);
    // The light's matrix takes the camera's place, because gl_Position comes from uViewProjection.
    glUniformMatrix4fv(g.d.viewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniformMatrix4fv(g.d.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    forEachShape(lightViewProjection,
                 [&](PrimitiveShape shape, const Matrix4& model, const Vector3& size,
                     const Vector3& offset, const Color& color, const Renderer&) {
                     if (color.a < 0.5f) return;  // see-through things cast nothing
                     Placement pl = place(shape, model, size);
                     // Skips transforms that flatten the shape or hold values that are not finite,
                     // by the same test as the lit pass, so both passes leave out the same shapes.
                     if (!std::isfinite(pl.det) || std::fabs(pl.det) < 1e-12f) return;
                     glUniformMatrix4fv(g.d.model, 1, GL_FALSE, glm::value_ptr(model));
                     glUniform3f(g.d.scale, pl.scale.x, pl.scale.y, pl.scale.z);
                     glUniform1f(g.d.stretch, pl.stretch);
                     glUniform3f(g.d.offset, offset.x, offset.y, offset.z);
                     drawMesh(shape);
                 });
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo));

    // 2. The lit scene.
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The clear relies on the depth mask still being on from the shadow pass.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glUseProgram(g.lit);
    glUniformMatrix4fv(g.u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(g.u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // light.direction points the way the light travels, while the shader wants the direction
    // towards the light.
    Vector3 toLight = Mathf::Normalized(-light.direction);
    glUniform3f(g.u.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(g.u.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(g.u.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(g.u.eye, view.position.x, view.position.y, view.position.z);
    glUniform2f(g.u.fog, fogStart, fogEnd);
    glUniform3f(g.u.fogColor, fogColor.r, fogColor.g, fogColor.b);
    glUniform1f(g.u.shadowTexel, 1.0f / ShadowMapSize);
    glUniform1i(g.u.shadowMap, 0);
    // An alpha of 0 selects the normal lighting path; pass 4 sets it for the outlines and then
    // resets it.
    glUniform4f(g.u.flat, 0, 0, 0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);

    // Gathered while the lit shapes are drawn. Pass 4 asks only whether it is empty, and walks the
    // shapes again to draw.
    std::vector<const Renderer*> outlined;
    auto drawLit = [&](PrimitiveShape shape, const Matrix4& model, const Vector3& localSize,
                       const Vector3& offset, const Color& color, const Renderer& owner) {
        Placement pl = place(shape, model, localSize);
        if (!std::isfinite(pl.det) || std::fabs(pl.det) < 1e-12f) return;  // flat: nothing to see
        // Normals need the inverse transpose to stay perpendicular under uneven scaling. The
        // inverse exists because flat transforms have just been turned away.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(pl.linear));
        // The world is left-handed, so outward faces reach the screen clockwise; a mirroring
        // transform turns them round.
        glFrontFace(pl.det > 0 ? GL_CW : GL_CCW);
        glUniformMatrix4fv(g.u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(g.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform3f(g.u.scale, pl.scale.x, pl.scale.y, pl.scale.z);
        glUniform1f(g.u.stretch, pl.stretch);
        glUniform3f(g.u.offset, offset.x, offset.y, offset.z);
        glUniform4f(g.u.color, color.r, color.g, color.b, color.a);
        Color e = owner.shownEmission();
        glUniform3f(g.u.emission, e.r, e.g, e.b);
        drawMesh(shape);
        // A character's parts arrive one after another with the same owner, so comparing with the
        // last entry lists it once per walk.
        if (owner.shownThreshold() > 0 && (outlined.empty() || outlined.back() != &owner))
            outlined.push_back(&owner);
    };
    forEachShape(viewProjection, drawLit);

    // 3. Decals: over the ground, under everything drawn later; the newest MaxDecals only.
    g.decalScratch.clear();
    for (DecalRenderer* r : scene.FindObjectsOfType<DecalRenderer>())
        if (VisualEffects::Enabled() && r->isActiveAndEnabled() &&
            FrustumContains(viewProjection, r->bounds()))
            g.decalScratch.push_back(r);
    // Newest first, so that cutting the list at MaxDecals drops the oldest.
    std::sort(
        g.decalScratch.begin(), g.decalScratch.end(),
        [](const DecalRenderer* a, const DecalRenderer* b) { return a->serial() > b->serial(); });
    if (g.decalScratch.size() > static_cast<std::size_t>(DecalRenderer::MaxDecals))
        g.decalScratch.resize(DecalRenderer::MaxDecals);
    if (!g.decalScratch.empty()) {
        glUseProgram(g.decals);
        glUniformMatrix4fv(g.k.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glDisable(GL_CULL_FACE);
        // Decals are tested against the scene's depth but do not write their own, so overlapping
        // ones do not cut into each other.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the decals slightly towards the camera in depth; lying in the same plane as the
        // ground, they would flicker against it otherwise.
        glPolygonOffset(-2, -2);
        glBindVertexArray(g.decalVao);
        for (const DecalRenderer* r : g.decalScratch) {
            Color c = r->shownColor();
            glUniformMatrix4fv(g.k.model, 1, GL_FALSE,
                               glm::value_ptr(r->transform().localToWorldMatrix()));
            glUniform2f(g.k.size, r->size.x, r->size.y);
            glUniform4f(g.k.color, c.r, c.g, c.b, c.a);
            // The remainder keeps the seed small however many decals have been made, so the
            // shader's sines stay precise: serial 100 gives 3 * 0.61 = 1.83. Shapes repeat after
            // 97 decals.
            glUniform1f(g.k.seed, static_cast<float>(r->serial() % 97) * 0.61f);
            glUniform1f(g.k.roughness, r->roughness);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // 4. See-through outlines: the parts of an outlined body that something hides.
    if (!outlined.empty()) {
        // The program still holds the view and light uniforms from pass 2, so only uFlat has to
        // change.
        glUseProgram(g.lit);
        // Reversed so that a fragment passes only where something nearer has already been drawn.
        // Writing stays off, or the hidden body would replace the depth of what covers it.
        glDepthFunc(GL_GREATER);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        forEachShape(viewProjection,
                     [&](PrimitiveShape shape, const Matrix4& model, const Vector3& size,
                         const Vector3& offset, const Color&, const Renderer& owner) {
                         float t = owner.shownThreshold();
                         if (t <= 0) return;
                         Color c = owner.shownColor();
                         // Moves the colour halfway to white, so 0.2 becomes 0.6, and caps the
                         // opacity at 0.45; a threshold of 0.5 gives 0.225.
                         glUniform4f(g.u.flat, c.r * 0.5f + 0.5f, c.g * 0.5f + 0.5f,
                                     c.b * 0.5f + 0.5f, std::min(1.0f, t) * 0.45f);
                         drawLit(shape, model, size, offset, c, owner);
                     });
        glUniform4f(g.u.flat, 0, 0, 0, 0);
        // The passes that follow need the ordinary test again.
        glDepthFunc(GL_LESS);
    }

    // 5. Trails, as camera-facing strips in the line program's colours.
    const Vector3 cameraPosition = view.position;
    const Vector3 cameraRight = view.rotation * Vectors::right;
    const Vector3 cameraUp = view.rotation * Vectors::up;
    glDisable(GL_CULL_FACE);
    // From here to the end of the particles nothing writes depth, so translucent strips and quads
    // do not hide one another.
    glDepthMask(GL_FALSE);
    glUseProgram(g.lines);
    glUniformMatrix4fv(g.lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(g.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
    const double now = Time::time();
    for (TrailRenderer* r : scene.FindObjectsOfType<TrailRenderer>()) {
        const auto& pts = r->points();
        // A strip needs two points; a single one has no direction.
        if (!r->isActiveAndEnabled() || pts.size() < 2) continue;
        if (!FrustumContains(viewProjection, r->bounds())) continue;
        g.lineScratch.clear();
        const Color head = r->shownColor(), tail = r->endColor;
        const Color glow = r->shownEmission();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // The share of its life a point has used, from 0 to 1: half a second old with a time
            // of 2 gives 0.25. A time of 0 or less counts as new and avoids the division.
            float age =
                r->time > 0 ? Mathf::Clamp01(static_cast<float>(now - pts[i].time) / r->time) : 0;
            // Runs from the previous point to the next, which smooths the corners. The ends have
            // one neighbour and use themselves as the other.
            Vector3 along =
                pts[std::min(i + 1, pts.size() - 1)].position - pts[i == 0 ? 0 : i - 1].position;
            // At right angles to both the trail and the line of sight, so the strip turns its face
            // to the camera. Looking straight along the trail leaves no such direction, and the
            // camera's right is used instead.
            Vector3 side = glm::cross(along, cameraPosition - pts[i].position);
            float l = glm::length(side);
            side = l > 1e-6f ? side / l : cameraRight;
            float w = Mathf::Lerp(r->startWidth, r->endWidth, age) * 0.5f;
            Color c(Mathf::Lerp(head.r, tail.r, age) + glow.r,
                    Mathf::Lerp(head.g, tail.g, age) + glow.g,
                    Mathf::Lerp(head.b, tail.b, age) + glow.b, Mathf::Lerp(head.a, tail.a, age));
            // Two vertices per point, one on either side, in the order a triangle strip expects:
            // three points make six vertices and four triangles.
            for (float sign : {-1.0f, 1.0f}) {
                Vector3 p = pts[i].position + side * (w * sign);
                g.lineScratch.insert(g.lineScratch.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
            }
        }
        // Fresh storage for each trail means the driver need not wait for the previous draw to
        // finish with the buffer.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.lineScratch.size() * sizeof(float)),
                     g.lineScratch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(pts.size() * 2));
    }

    // 6. Particles: one instanced draw per system, after everything solid.
    glUseProgram(g.particles);
    // Set once for all the systems; emission, quad kind and blending change from system to system
    // in the loop.
    glUniformMatrix4fv(g.p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(g.p.cameraRight, cameraRight.x, cameraRight.y, cameraRight.z);
    glUniform3f(g.p.cameraUp, cameraUp.x, cameraUp.y, cameraUp.z);
    glUniform3f(g.p.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (!FrustumContains(viewProjection, ps->bounds())) continue;
        // The returned count, not the vector's size, decides how much is uploaded and drawn.
        std::size_t n = ps->WriteInstances(g.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(ParticleInstance)),
                     g.instances.data(), GL_STREAM_DRAW);
        Color e = ps->shownEmission();
        glUniform3f(g.p.emission, e.r, e.g, e.b);
        glUniform1f(g.p.flatQuads, ps->renderMode == ParticleRenderMode::Flat ? 1.0f : 0.0f);
        glUniform1f(g.p.stretchedQuads,
                    ps->renderMode == ParticleRenderMode::Stretched ? 1.0f : 0.0f);
        // Additive systems leave the background at full strength and add to it, so the order of
        // their particles does not change the result; the others cover what is behind them by
        // their alpha.
        glBlendFunc(GL_SRC_ALPHA, ps->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(n));
    }
    // The last system may have left additive blending on, and the debug lines and later drawing
    // expect the normal kind.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writing has been off since the trails; a later clear of the depth buffer would have no
    // effect while it stayed so.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);

    // Runs before the list is read, so lines added by a provider appear in this same frame.
    DebugDraw::RunProviders();
    const auto& lines = DebugDraw::Lines();
    if (DebugDraw::Enabled() && !lines.empty()) {
        // Drawn over everything: a collider inside a wall is still worth seeing.
        glDisable(GL_DEPTH_TEST);
        g.lineScratch.clear();
        // Two ends of seven floats each, the layout the line vertex array was set up for.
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
        // Switched back on for whatever is drawn next.
        glEnable(GL_DEPTH_TEST);
    }
    // Runs whether or not the lines were drawn, and before Clear, with the matrix and size this
    // frame used.
    DebugDraw::ProjectTexts(viewProjection, width, height);
    // Comes last because lines above refers to DebugDraw's own list.
    DebugDraw::Clear();
    // Leaves no texture, vertex array or program of this renderer bound, so later OpenGL code does
    // not change them by accident.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
