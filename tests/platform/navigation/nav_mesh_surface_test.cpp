#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/navigation/NavMesh.h"

namespace {

using namespace engine;

// The voxel bake rounds surfaces up to the next cell, so the mesh lies on the floor or at
// most one cell height (0.2) above it, never below: on-mesh checks allow that much.
TEST(NavMeshSurface, LiesOnTheFloorOrAtMostOneCellAbove) {
    for (float top : {0.0f, 1.0f, 2.5f}) {
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake({NavMeshBuildSource::Box(
            glm::translate(Matrix4(1), Vector3(0, top - 0.5f, 0)), Vector3(10, 1, 10))}));
        NavMeshHit hit;
        ASSERT_TRUE(mesh.SamplePosition({1, top + 1, 1}, hit, 3));
        EXPECT_GE(hit.position.y, top - 1e-4f) << "floor top " << top;
        EXPECT_LE(hit.position.y, top + mesh.settings().cellHeight + 1e-4f) << "floor top " << top;
    }
}

}  // namespace
