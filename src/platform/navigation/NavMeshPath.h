#pragma once
// Results of navigation mesh queries.
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Vector.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // the corners reach the requested end
    PathPartial,   // the end is unreachable; the corners lead as close to it as the mesh goes
    PathInvalid,   // the start or the end is not near the mesh, or there is no mesh
};

// Reused from query to query: Clear keeps the corner storage.
struct NavMeshPath {
    std::vector<Vector3> corners;  // start first, end last, on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vector3 position{0, 0, 0};         // the nearest point on the mesh
    float distance = Mathf::Infinity;  // from the query point
    bool hit = false;
};

}  // namespace engine
