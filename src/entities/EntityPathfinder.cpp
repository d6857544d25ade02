/*
 * Steers an entity along navigation mesh corners towards a chosen object and nudges it away from
 * neighbours. SetPathfindingTarget and the path timer in Update both run UpdatePath, which stores
 * the corners and flags that PathfindingMove reads. Update does not walk the path itself;
 * PathfindingMove does, one step per call. Avoidance is separate: a timed query fills
 * _avoidTargets, and Avoid pushes against that list between queries.
 */
#include "entities/EntityPathfinder.h"

#include <cmath>

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/Layers.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(EntityPathfinder)

void EntityPathfinder::Reflect(engine::Reflector<EntityPathfinder>& r) {
    r.Field(HB_FIELD(_updatePath))
        .Field(HB_FIELD(_forecedMovement))
        .Field(HB_FIELD(_scanRate))
        .Field(HB_FIELD(EnableAvoiding))
        .Field(HB_FIELD(_avoidSpeed))
        .Field(HB_FIELD(_avoidRange));
}

void EntityPathfinder::Awake() {
    EntityBehaviour::Awake();
    _avoidTimer = MyTimer(0.5f, 0.5f, true);
    // Rebuilt from the reflected _scanRate, since the header's initialiser fixes the interval at
    // 0.5.
    _pathTimer = MyTimer(_scanRate, 0, true);
}

engine::Transform* EntityPathfinder::PathfindingTarget() const {
    engine::GameObject* o = _pathfindingTarget.get();
    return o ? &o->transform() : nullptr;
}

// A null target is ignored and the old one stays; ResetPathfinding drops it. The path is computed
// at once, so PathExist already answers for the new target on return.
void EntityPathfinder::SetPathfindingTarget(engine::Transform* target) {
    if (!target) return;
    _pathfindingTarget = &target->gameObject();
    _pathTimer.Reset();
    UpdatePath();
}

void EntityPathfinder::ResetPathfinding() {
    _pathfindingTarget.reset();
    _currentPath.reset();
}

void EntityPathfinder::SetSpeedMultiplier(float m) {
    _speedMultiplyer = engine::Mathf::Clamp01(m);
}

bool EntityPathfinder::CheckPoints(const engine::Vector3& a, const engine::Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz) < 0.5f;
}

bool EntityPathfinder::IsAgentOnNavigationMesh(const engine::GameObject& agent, float range) {
    engine::Vector3 p = agent.transform().position();
    engine::NavMesh* mesh = engine::NavMesh::Current();
    engine::NavMeshHit hit;
    if (!mesh || !mesh->SamplePosition(p, hit, range)) return false;
    // The baked surface may float up to one voxel above the floor it was made from, so
    // "at or below the feet" allows that much.
    const float heightError = mesh->settings().cellHeight + 1e-4f;
    // The sampled point must lie straight below the agent; a sideways shift means it stands beyond
    // the mesh edge. With a cellHeight of 0.2 and feet at y 1, a hit at 1.15 passes and one at 1.3
    // fails.
    return engine::Mathf::Approximately(hit.position.x, p.x) &&
           engine::Mathf::Approximately(hit.position.z, p.z) && hit.position.y <= p.y + heightError;
}

void EntityPathfinder::Update() {
    EntityBehaviour::Update();
    float dt = engine::Time::deltaTime();
    if (_updatePath) {
        _pathTimer.Tick(dt);
        if (_pathTimer.Finished() && PathfindingTargetExist()) {
            UpdatePath();
            _pathTimer.Reset();
        }
    }
    if (EnableAvoiding) {
        if (TargetExist()) Avoid();
        _avoidTimer.Tick(dt);
        if (_avoidTimer.Finished()) {
            _avoidTimer.Reset();
            UpdateAvoidTargets();
        }
    }
}

void EntityPathfinder::UpdatePath() {
    engine::Transform* target = PathfindingTarget();
    if (!target) return;
    engine::Vector3 goal = target->position();
    engine::NavMesh::CalculatePathOnCurrent(transform().position(), goal, _path);
    _currentPath.emplace(_path.corners.begin(), _path.corners.end());
    _onNavmeshArea = IsAgentOnNavigationMesh(gameObject(), 3);
    // Must precede the trimming, because it compares the last corner with the goal. Both ends are
    // then cut: the entity already stands at the start, and PathfindingMove reads the goal's live
    // position. Four corners leave the middle two; a straight path of two leaves none.
    _fullPathAviable = !_currentPath->empty() && CheckPoints(_currentPath->back(), goal);
    if (!_currentPath->empty()) _currentPath->pop_back();
    if (!_currentPath->empty()) _currentPath->erase(_currentPath->begin());
}

void EntityPathfinder::PathfindingMove(float speed) {
    engine::Transform* target = PathfindingTarget();
    if (!target) return;
    // An incomplete path holds the entity in place while it is on the mesh, unless
    // _forecedMovement is set.
    if (!_fullPathAviable && !_forecedMovement && _onNavmeshArea) return;
    if (!_currentPath || _currentPath->empty()) {
        MoveToPoint(target->position(), speed);
        return;
    }
    engine::Vector3 c = _currentPath->front();
    // Levelled to the entity's own height, so that the 0.1 arrival test below measures ground
    // distance alone.
    c.y = transform().position().y;
    MoveToPoint(c, speed);
    engine::Vector3 now = transform().position();
    now.y = c.y;
    if (glm::length(now - c) < 0.1f && _currentPath && !_currentPath->empty())
        _currentPath->erase(_currentPath->begin());
}

void EntityPathfinder::UpdateAvoidTargets() {
    int mask = engine::LayerMask::GetMask({engine::LayerMask::LayerToName(gameObject().layer())});
    auto found = GetEnemiesAround(transform().position(), _avoidRange, mask);
    _avoidTargets.assign(found.begin(), found.end());
}

void EntityPathfinder::Avoid() {
    for (std::size_t i = 0; i < _avoidTargets.size(); ++i) {
        EntityBehaviour* e = _avoidTargets[i].get();
        if (!e) continue;                              // destroyed since the last query
        engine::Vector3 pos = transform().position();  // earlier pushes moved it
        engine::Vector3 other = e->transform().position();
        if (!(glm::length(other - pos) < _avoidRange)) continue;
        engine::Vector3 away = engine::Mathf::Normalized(pos - other);
        // A push against the movement becomes a sidestep at right angles to it. Moving along (0,
        // 0, 1) with a neighbour dead ahead, away is (0, 0, -1) and turns into (1, 0, 0).
        if (engine::Mathf::AngleExceedsRight(away, _moveDirection))
            away = engine::Vector3(_moveDirection.z, 0, -_moveDirection.x);
        MoveInDirectionUnprocessed(away, _avoidSpeed);
        ++_avoidPushes;
    }
}

void EntityPathfinder::ProcessDeath() {
    EntityBehaviour::ProcessDeath();
    ResetPathfinding();
    _avoidTargets.clear();
}

}  // namespace game
