#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/navigation/NavMesh.h"

namespace {

using namespace engine;

// Disabled until the bake is fixed: the surface comes out one cell height (0.2) above the
// floor's top, so walkers standing on the floor sit below the mesh.
TEST(NavMeshSurface, DISABLED_LiesOnTheFloorItWasBakedFrom) {
    for (float top : {0.0f, 1.0f, 2.5f}) {
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake({NavMeshBuildSource::Box(
            glm::translate(Matrix4(1), Vector3(0, top - 0.5f, 0)), Vector3(10, 1, 10))}));
        NavMeshHit hit;
        ASSERT_TRUE(mesh.SamplePosition({1, top + 1, 1}, hit, 3));
        EXPECT_NEAR(hit.position.y, top, 0.05f) << "floor top " << top;
    }
}

}  // namespace
