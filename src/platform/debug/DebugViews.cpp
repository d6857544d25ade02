/*
 * Turns the current world's colliders and the baked navigation mesh into DebugDraw lines.
 * Registration hands two functions to DebugDraw as providers, which it runs only while the debug
 * view is on. Each run looks up the current world or mesh afresh, so nothing has to be registered
 * again when they change, and without one it draws nothing.
 */
#include "platform/debug/DebugViews.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/debug/DebugDraw.h"
#include "platform/navigation/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

namespace {

const Color SolidColour(0.3f, 1.0f, 0.4f, 1);
const Color TriggerColour(1.0f, 0.6f, 0.1f, 1);
const Color ControllerColour(1.0f, 1.0f, 0.2f, 1);
const Color NavMeshColour(0.2f, 0.7f, 1.0f, 1);

// Tries the known collider kinds in turn; a kind that matches none of them draws nothing.
void DrawCollider(const Collider& c) {
    const Transform& t = c.transform();
    const Color& colour = c.isTrigger ? TriggerColour : SolidColour;
    // A mirrored object has a negative scale; the absolute value keeps sizes and radii positive.
    const Vector3 scale = glm::abs(t.lossyScale());
    const Quaternion rotation = t.rotation();
    // Handled before the shared centre is worked out, since that applies the rotation and scale
    // this shape ignores.
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) {
        // Upright and unscaled, like the capsule the physics world moves.
        DebugDraw::WireCapsule(t.position() + cc->center, cc->radius, cc->height,
                               IdentityRotation(), ControllerColour);
        return;
    }
    const Vector3 centre = t.position() + rotation * (c.center * scale);
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        DebugDraw::WireBox(centre, box->size * scale, rotation, colour);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
        // (1, 2, 3) draws 1.5.
        DebugDraw::WireSphere(centre, sphere->radius * std::max({scale.x, scale.y, scale.z}),
                              colour);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        // The wider of x and z scales the radius and y the height: radius 0.5 and height 2 at
        // scale (2, 3, 1) draw as 1 and 6.
        DebugDraw::WireCapsule(centre, capsule->radius * std::max(scale.x, scale.z),
                               capsule->height * scale.y, rotation, colour);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        const int n = static_cast<int>(mesh->vertices.size());
        auto world = [&](int i) { return centre + rotation * (mesh->vertices[i] * scale); };
        // Three indices make a triangle; an incomplete tail is left out, so 7 indices give two
        // triangles.
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            int a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
            // A triangle with an index outside the vertex list is skipped, as world() reads the
            // list unchecked.
            if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
            DebugDraw::Line(world(a), world(b), colour);
            DebugDraw::Line(world(b), world(d), colour);
            DebugDraw::Line(world(d), world(a), colour);
        }
    }
}

void DrawColliders() {
    World* world = World::Current();
    if (!world) return;
    for (Collider* c : world->scene().FindObjectsOfType<Collider>())
        if (c->enabled()) DrawCollider(*c);
}

void DrawNavMesh() {
    NavMesh* mesh = NavMesh::Current();
    if (!mesh || !mesh->isBaked()) return;
    // The triangles are rebuilt only when the mesh changes, not every frame.
    static const NavMesh* cachedMesh = nullptr;
    static double cachedBake = -1;
    static std::vector<Vector3> triangles;
    // The cached pointer is only compared, never followed, so it may outlast its mesh.
    if (mesh != cachedMesh || mesh->bakeMilliseconds() != cachedBake) {
        cachedMesh = mesh;
        cachedBake = mesh->bakeMilliseconds();
        triangles = mesh->DebugTriangles();
    }
    const Vector3 lift(0, 0.03f, 0);  // above the floor it lies on, so it is not hidden
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        DebugDraw::Line(triangles[i] + lift, triangles[i + 1] + lift, NavMeshColour);
        DebugDraw::Line(triangles[i + 1] + lift, triangles[i + 2] + lift, NavMeshColour);
        DebugDraw::Line(triangles[i + 2] + lift, triangles[i] + lift, NavMeshColour);
    }
}

}  // namespace

void RegisterEngineDebugViews() {
    // A static local is initialised once, on the first call, which is what keeps the providers
    // from being added twice. Their ids are not kept, so both views stay for the life of the
    // process.
    [[maybe_unused]] static const bool registered = [] {
        DebugDraw::AddProvider(DrawColliders);
        DebugDraw::AddProvider(DrawNavMesh);
        return true;
    }();
}

}  // namespace engine
