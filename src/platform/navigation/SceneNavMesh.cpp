/*
 * Turns a scene's static colliders into bake sources, reads the agent settings from the scene,
 * then bakes a mesh from both. BakeSceneNavMesh drives the other functions and stops early when
 * nothing was collected, so settings are read only when there is geometry to bake. A successful
 * mesh is both set on the scene and returned.
 */
#include "platform/navigation/SceneNavMesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/navigation/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace engine {

namespace {

// The same placement the physics world gives the collider: the object's position and
// rotation, the absolute scale, then the centre offset in scaled local units.
Matrix4 ColliderToWorld(const Transform& t, const Vector3& center) {
    // Each factor multiplies on the right, so a point is offset by the centre first, then scaled,
    // rotated and moved. With scale (-2, 1, 1) and centre (1, 0, 0), the offset before rotation is
    // +2, because the absolute scale never mirrors.
    Matrix4 m = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    m = glm::scale(m, glm::abs(t.lossyScale()));
    return glm::translate(m, center);
}

}  // namespace

std::vector<NavMeshBuildSource> CollectNavMeshSources(const Scene& scene) {
    std::vector<NavMeshBuildSource> sources;
    const int solid = LayerMask::NameToLayer("Solid");
    if (solid < 0) return sources;
    for (GameObject* go : scene.objects()) {
        if (go->layer() != solid || !go->activeInHierarchy()) continue;
        if (go->GetComponent<Rigidbody>()) continue;  // it moves: not scenery
        for (auto& c : go->components()) {
            auto* collider = dynamic_cast<Collider*>(c.get());
            if (!collider || !collider->enabled() || collider->isTrigger) continue;
            const Transform& t = go->transform();
            if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
                sources.push_back(
                    NavMeshBuildSource::Box(ColliderToWorld(t, box->center), box->size));
            } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
                // Without this skip, a scene holding only empty meshes would count as having
                // scenery and go on to a bake.
                if (mesh->indices.empty()) continue;
                sources.push_back(NavMeshBuildSource::Mesh(ColliderToWorld(t, mesh->center),
                                                           mesh->vertices, mesh->indices));
            }
        }
    }
    return sources;
}

NavMeshBuildSettings NavMeshSettingsFor(const Scene& scene) {
    NavMeshBuildSettings s;
    s.agentRadius = scene.Setting("agentRadius", s.agentRadius);
    s.agentHeight = scene.Setting("agentHeight", s.agentHeight);
    s.agentMaxClimb = scene.Setting("agentMaxClimb", s.agentMaxClimb);
    s.agentMaxSlope = scene.Setting("agentMaxSlope", s.agentMaxSlope);
    // Read before the cell height, which falls back to it: a cell size of 0.1 with no height set
    // gives 0.1, not the struct's 0.2.
    s.cellSize = scene.Setting("navCellSize", s.cellSize);
    // Heights are voxelised as finely as widths, so the climb stays as exact as the radius.
    s.cellHeight = scene.Setting("navCellHeight", s.cellSize);
    return s;
}

std::shared_ptr<NavMesh> BakeSceneNavMesh(Scene& scene) {
    std::vector<NavMeshBuildSource> sources = CollectNavMeshSources(scene);
    if (sources.empty()) return nullptr;
    auto mesh = std::make_shared<NavMesh>();
    if (!mesh->Bake(sources, NavMeshSettingsFor(scene))) {
        Log::Errorf(
            "Scene '{}': the navigation mesh could not be baked from its {} solid "
            "colliders; its actors will not find paths.",
            scene.name(), sources.size());
        // Drops a mesh set by an earlier bake, which the early return for no sources leaves in
        // place.
        scene.SetNavMesh(nullptr);
        return nullptr;
    }
    Log::Infof("Scene '{}': navigation mesh baked from {} colliders in {:.1f} ms ({} polygons).",
               scene.name(), sources.size(), mesh->bakeMilliseconds(), mesh->polygonCount());
    scene.SetNavMesh(mesh);
    return mesh;
}

}  // namespace engine
