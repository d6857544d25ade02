#pragma once
// Path following on the navigation mesh towards a pathfinding target, refreshed at a fixed
// rate, with a cheap push-away rule that keeps entities of one side from crowding, and the
// speed multiplier that slow-downs act through.
#include <optional>
#include <vector>

#include "core/MyTimer.h"
#include "entities/EntityBehaviour.h"
#include "platform/navigation/NavMesh.h"

namespace game {

class EntityPathfinder : public EntityBehaviour {
    HB_REFLECT(EntityPathfinder, EntityBehaviour)
public:
    void SetPathfindingTarget(engine::Transform* target);
    void ResetPathfinding();
    bool PathfindingTargetExist() const { return _pathfindingTarget != nullptr; }
    engine::Transform* PathfindingTarget() const;
    bool PathExist() const { return _fullPathAviable; }
    void PathfindingMove(float speed);

    void SetSpeedMultiplier(float m);
    void ResetSpeedMultiplier() { _speedMultiplyer = 1; }
    float SpeedMultiplyer() const { return _speedMultiplyer; }
    float ScanRate() const { return _scanRate; }

    static bool IsAgentOnNavigationMesh(const engine::GameObject& agent, float range);
    // Less than 0.5 apart on the ground plane.
    static bool CheckPoints(const engine::Vector3& a, const engine::Vector3& b);

    void UpdatePath();
    void UpdateAvoidTargets();
    void Avoid();

    const std::vector<engine::Vector3>* CurrentPath() const {
        return _currentPath ? &*_currentPath : nullptr;
    }
    const std::vector<engine::Ref<EntityBehaviour>>& AvoidTargets() const { return _avoidTargets; }
    // Pushes made by Avoid since creation, one controller move each (for measurements).
    long long AvoidPushes() const { return _avoidPushes; }

    bool EnableAvoiding = false;

protected:
    EntityPathfinder() = default;
    void Awake() override;
    void Update() override;
    void ProcessDeath() override;

    bool _updatePath = true;
    bool _forecedMovement = false;
    float _scanRate = 0.5f;  // seconds
    float _avoidSpeed = 1;   // units per second
    float _avoidRange = 3;   // units
    // Paces the neighbour queries; pooled enemies start it afresh on each spawn.
    MyTimer _avoidTimer{0.5f, 0.5f, true};

private:
    engine::Ref<engine::GameObject> _pathfindingTarget;  // its transform is the target
    std::vector<engine::Ref<EntityBehaviour>> _avoidTargets;
    std::optional<std::vector<engine::Vector3>> _currentPath;
    engine::NavMeshPath _path;
    MyTimer _pathTimer{0.5f, 0, true};
    float _speedMultiplyer = 1;
    bool _fullPathAviable = false;
    bool _onNavmeshArea = false;
    long long _avoidPushes = 0;
};

}  // namespace game
