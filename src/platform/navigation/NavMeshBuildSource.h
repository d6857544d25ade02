#pragma once
// One piece of static geometry fed to the navigation mesh bake.
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

enum class NavMeshSourceShape { Box, Mesh };

struct NavMeshBuildSource {
    NavMeshSourceShape shape = NavMeshSourceShape::Box;
    Matrix4 transform{1};   // local to world
    Vector3 size{1, 1, 1};  // box: full size, centred on the local origin
    // Mesh: local-space vertices and three indices per triangle. A walkable face winds
    // clockwise seen from above, as the engine's meshes do; a mirroring transform is allowed.
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    static NavMeshBuildSource Box(const Matrix4& transform, const Vector3& size) {
        NavMeshBuildSource s;
        s.shape = NavMeshSourceShape::Box;
        s.transform = transform;
        s.size = size;
        return s;
    }
    static NavMeshBuildSource Mesh(const Matrix4& transform, std::vector<Vector3> vertices,
                                   std::vector<int> indices) {
        NavMeshBuildSource s;
        s.shape = NavMeshSourceShape::Mesh;
        s.transform = transform;
        s.vertices = std::move(vertices);
        s.indices = std::move(indices);
        return s;
    }
};

}  // namespace engine
