/*
 * Decides on the CPU whether a renderer can be seen, and works out the world bounds of primitives.
 * isVisible() tries the cameras of the current world's scene; for each, IsVisibleFrom() builds the
 * view-projection matrix, tests the loose box, if there is one, with SideOfFrustum(), and falls
 * back to FrustumContains() on the exact bounds. Both tests derive the same six planes, so a
 * change to the clip-space convention must reach both.
 */
#include "platform/graphics/Renderer.h"

#include <glm/gtc/matrix_access.hpp>

#include "platform/camera/Camera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace engine {

HB_REGISTER(Renderer)
HB_REGISTER(PrimitiveRenderer)

void Renderer::Reflect(Reflector<Renderer>& r) {
    r.Field(HB_FIELD(color)).Field(HB_FIELD(emission)).Field(HB_FIELD(threshold));
}

void Renderer::SetMaterialColor(const std::string& name, const Color& value) {
    // Any other name, even an unknown one, sets the base colour.
    if (name == "_EmissionColor")
        emission = value;
    else
        color = value;
}

void PrimitiveRenderer::Reflect(Reflector<PrimitiveRenderer>& r) {
    r.Field(HB_FIELD(shape))
        .Field(HB_FIELD(size))
        .Field(HB_FIELD(radius))
        .Field(HB_FIELD(height))
        .Field(HB_FIELD(offset));
}

bool FrustumContains(const Matrix4& m, const Bounds& box) {
    // Planes from the rows of the matrix (clip space -w <= x, y, z <= w).
    Vector4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    Vector4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                         rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (const Vector4& p : planes) {
        Vector3 n(p);
        // The box's reach along the plane normal: extents (1, 2, 3) against normal (0.6, 0, -0.8)
        // give 0.6 + 2.4 = 3. The normal needs no normalising, as distance and reach scale alike
        // and only the sign of their sum counts.
        float r = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w + r < 0) return false;
    }
    return true;
}

FrustumSide SideOfFrustum(const Matrix4& m, const Bounds& box) {
    Vector4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    Vector4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                         rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    bool inside = true;
    for (const Vector4& p : planes) {
        Vector3 n(p);
        const float r = glm::dot(box.extents, glm::abs(n));
        const float s = glm::dot(n, box.center) + p.w;
        // Far above float rounding in either test at a level's distances.
        const float margin = 1e-3f * (std::abs(s) + r + std::abs(p.w) + 1);
        if (s + r < -margin) return FrustumSide::Outside;
        // No early return here, since a later plane may still put the box outside. With s = 10, r
        // = 2 and p.w = 10 the margin is 0.023, so s - r = 8 keeps the box inside.
        if (s - r <= margin) inside = false;
    }
    return inside ? FrustumSide::Inside : FrustumSide::Straddles;
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    CameraProjection p = camera.Projection();
    const Matrix4 m = p.ProjectionMatrix() * p.ViewMatrix();
    // A box that holds the exact one answers for it when it is wholly on one side.
    if (const std::optional<Bounds> loose = looseBounds()) {
        switch (SideOfFrustum(m, *loose)) {
            case FrustumSide::Inside:
                return true;
            case FrustumSide::Outside:
                return false;
            case FrustumSide::Straddles:
                break;
        }
    }
    return FrustumContains(m, bounds());
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    World* world = World::Current();
    if (!world) return false;
    for (Camera* c : Camera::allCameras())
        if (&c->gameObject().scene() == &world->scene() && IsVisibleFrom(*c)) return true;
    return false;
}

Vector3 PrimitiveRenderer::LocalSize() const {
    switch (shape) {
        case PrimitiveShape::Box:
            return size;
        case PrimitiveShape::Sphere:
            return Vector3(radius * 2);
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            return Vector3(radius * 2, height, radius * 2);
    }
    return size;
}

Bounds PrimitiveRenderer::bounds() const {
    // Bounds takes half extents: a capsule of radius 0.5 and height 2 gives (0.5, 1, 0.5).
    Bounds local{offset, LocalSize() * 0.5f};
    return Bounds::Transformed(local, transform().localToWorldMatrix());
}

}  // namespace engine
