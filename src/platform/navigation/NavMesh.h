#pragma once
// A navigation mesh baked from static geometry, and the path and nearest-point queries the
// actors use. One tile covers the whole level. Queries share one set of buffers, so a mesh
// is used from one thread at a time (the game's main thread).
#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshBuildSource.h"
#include "platform/navigation/NavMeshPath.h"

namespace engine {

class NavMesh {
public:
    NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // Replaces the mesh with one baked from the sources. On failure (bad settings, nothing
    // walkable, a level too large for one tile) the error is logged and the mesh is left
    // empty, so that no query answers from a stale level.
    bool Bake(const std::vector<NavMeshBuildSource>& sources,
              const NavMeshBuildSettings& settings = {});
    bool isBaked() const;
    const NavMeshBuildSettings& settings() const { return _settings; }
    double bakeMilliseconds() const { return _bakeMilliseconds; }
    int vertexCount() const { return _vertexCount; }
    int polygonCount() const { return _polygonCount; }

    // Corners from the mesh point nearest `from` to the one nearest `to`. True when a path
    // (complete or partial) was found; `path.status` tells which.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // The mesh point nearest `point`, if one lies within maxDistance of it.
    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const;
    // World-space triangles of the walkable surface, three corners each, for the debug view.
    std::vector<Vector3> DebugTriangles() const;

    // The active scene's mesh, or none.
    static NavMesh* Current();
    static bool CalculatePathOnCurrent(Vector3 from, Vector3 to, NavMeshPath& path);
    static bool SamplePositionOnCurrent(Vector3 point, NavMeshHit& hit, float maxDistance);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    NavMeshBuildSettings _settings;
    double _bakeMilliseconds = 0;  // wall time of the last bake
    int _vertexCount = 0;
    int _polygonCount = 0;
};

}  // namespace engine
