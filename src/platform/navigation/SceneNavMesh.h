#pragma once
// The navigation mesh of a scene, baked when the scene is activated from its static scenery:
// the enabled, solid (non-trigger) box and mesh colliders on active objects of the "Solid"
// layer that are not part of a rigid body. Agent size and cell size come from the scene's
// settings: "agentRadius", "agentHeight", "agentMaxClimb", "agentMaxSlope", "navCellSize".
#include <memory>
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshBuildSource.h"

namespace engine {

class NavMesh;
class Scene;

std::vector<NavMeshBuildSource> CollectNavMeshSources(const Scene& scene);
NavMeshBuildSettings NavMeshSettingsFor(const Scene& scene);
// Bakes the scene's mesh and sets it on the scene. A scene without solid scenery is left as
// it is (no mesh, no error); a failed bake is logged and leaves the scene without a mesh.
std::shared_ptr<NavMesh> BakeSceneNavMesh(Scene& scene);

}  // namespace engine
