#pragma once
// Queries against the physics world of the active scene. Each takes a layer mask (the layers
// whose colliders count; all by default) and whether trigger colliders count (not by
// default). Every query sees the transform changes made so far this frame. Results are in a
// fixed order: casts by distance, overlaps by collider creation order.
#include <limits>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

inline constexpr int AllLayers = -1;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // of the surface hit, towards the caster
    float distance = 0;       // along the cast, world units
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // The first collider along the ray within maxDistance. A ray that starts inside a collider
    // does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        RaycastHit& hit, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider along the ray, nearest first (ties by collider creation order).
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // A sphere swept along the ray; colliders the sphere overlaps at the start are not hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // As OverlapSphere, without allocating once warmed up: the first `capacity` colliders in
    // creation order go to results; returns how many were written.
    static int OverlapSphereNonAlloc(
        const Vector3& position, float radius, Collider** results, int capacity,
        int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Pushes pending transform changes to the physics world (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine
