#include "app/AutoplayBot.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "combat/PlayerAimBehaviour.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "combat/WeaponObject.h"
#include "enemies/MomBehaviour.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "level/FinishTrigger.h"
#include "level/LevelInfoManager.h"
#include "level/LevelManager.h"
#include "level/UILevelStarter.h"
#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/object/Screen.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/time/Time.h"
#include "platform/ui/UiLayout.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

// Where the ray from the camera through a screen point meets the plane one unit in front of
// the camera, as the joystick measures it. The joystick's own plane may lie further away;
// offsets on it are these scaled, so directions agree.
std::optional<Vector3> PlanePoint(const engine::Camera& camera, Vector2 screen) {
    const engine::Transform& t = camera.transform();
    Vector3 normal = t.forward();
    Vector3 centre = t.position() + normal;
    engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0});
    float facing = glm::dot(normal, ray.direction);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    float enter = glm::dot(centre - ray.origin, normal) / facing;
    if (enter < 0) return std::nullopt;
    return ray.GetPoint(enter);
}

// The offset on the input plane whose x and y are the ground direction's x and z. The plane's
// normal fixes the third component; a camera that looks along the ground leaves no such
// offset, and the nearest one on the plane is used.
Vector3 PlaneOffsetFor(const Vector3& normal, const Vector3& direction) {
    Vector3 o(direction.x, direction.z, 0);
    if (std::abs(normal.z) > 0.05f) {
        o.z = -(o.x * normal.x + o.y * normal.y) / normal.z;
        return o;
    }
    return o - normal * glm::dot(o, normal);
}

}  // namespace

AutoplayBot::AutoplayBot() : AutoplayBot(Settings{}) {}

AutoplayBot::AutoplayBot(Settings settings) : _settings(settings) {}

std::optional<Vector2> AutoplayBot::DragPoint(Vector2 origin, Vector3 direction, float length) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    Vector3 ground = Flat(direction);
    if (glm::length(ground) < 1e-6f) return origin;
    ground = glm::normalize(ground);
    std::optional<Vector3> start = PlanePoint(*camera, origin);
    if (!start) return std::nullopt;
    Vector3 offset = PlaneOffsetFor(camera->transform().forward(), ground);
    // The plane is parallel to the image, so the projection keeps the offset's direction; a
    // short step keeps the point in front of the camera.
    Vector3 a = camera->WorldToScreenPoint(*start);
    Vector3 b = camera->WorldToScreenPoint(*start + offset * 0.01f);
    Vector2 d(b.x - a.x, b.y - a.y);
    if (glm::length(d) < 1e-6f) return origin;
    return origin + glm::normalize(d) * length;
}

engine::PointerState AutoplayBot::Release() {
    _held = false;
    _dragging = false;
    return {false, _position, 0};
}

engine::PointerState AutoplayBot::Hold(Vector2 position) {
    _held = true;
    _position = position;
    return {true, _position, 1};
}

engine::PointerState AutoplayBot::Poll() {
    LevelManager* level = LevelManager::Instance;
    if (!level) return Release();
    if (!level->LevelStarted()) {
        _phase = Phase::WaitingForStart;
        return PressStartTarget();
    }
    PlayerBehaviour* player = engine::FindObjectOfType<PlayerBehaviour>();
    if (level->LevelFinished() || !player || !player->Stats() || player->Stats()->IsDead()) {
        _phase = Phase::Over;
        _objective.reset();
        return Release();
    }
    if (_phase == Phase::WaitingForStart) {
        _phase = Phase::Driving;
        // The finger that held the start target lifts first, so that every drag begins where
        // the bot means it to.
        if (_held) return Release();
    }
    return Drive(*player);
}

engine::PointerState AutoplayBot::PressStartTarget() {
    UILevelStarter* starter = engine::FindObjectOfType<UILevelStarter>();
    engine::GameObject* target = starter ? starter->CastTarget() : nullptr;
    // A level that starts by itself needs no gesture.
    if (!target || !target->activeInHierarchy()) return Release();
    engine::Rect r = engine::UiLayout::ScreenRectOf(*target);
    // The centre first; should another element cover it, other points of the target in turn,
    // lifting the finger in between, since a press that began off the target never counts.
    static constexpr Vector2 Spots[] = {
        {0.5f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}};
    double now = engine::Time::time();
    if (!_held) _pressedAt = now;
    if (_held && now - _pressedAt > _settings.startRetryTime) {
        _startSpot = (_startSpot + 1) % std::size(Spots);
        return Release();
    }
    Vector2 spot = Spots[_startSpot];
    return Hold({r.x + r.width * spot.x, r.y + r.height * spot.y});
}

bool AutoplayBot::Engaged(PlayerBehaviour& player) {
    if (!player.TargetExist()) return false;
    PlayerAimBehaviour* aim = player.Aim();
    ShootingBehaviour* shooting = aim ? aim->Shootig() : nullptr;
    WeaponObject* weapon = shooting ? shooting->Weapon() : nullptr;
    if (!weapon || !weapon->Data()) return false;
    EntityBehaviour* target = player.Target();
    engine::CharacterController* c = target->Controller();
    // A little inside the aim loop's own reach, so that a target stepping back stays in it.
    float reach = weapon->Data()->AttackRadius() + (c ? c->radius : 0.0f) - ReachMargin;
    return FlatDistance(player.transform().position(), target->transform().position()) < reach;
}

bool AutoplayBot::IsSkipped(const engine::GameObject& enemy) const {
    double now = engine::Time::time();
    for (const Skipped& s : _skipped)
        if (s.enemy.get() == &enemy && s.until > now) return true;
    return false;
}

void AutoplayBot::Skip(engine::GameObject& enemy) {
    std::erase_if(_skipped, [now = engine::Time::time()](const Skipped& s) {
        return !s.enemy.get() || s.until <= now;
    });
    _skipped.push_back(
        {engine::Ref<engine::GameObject>(&enemy), engine::Time::time() + _settings.skipTime});
    if (_chased.get() == &enemy) _chased = {};
}

EntityBehaviour* AutoplayBot::NearestLivingEnemy(const Vector3& from, bool targetsOnly) const {
    EntityBehaviour* best = nullptr;
    float bestDistance = engine::Mathf::Infinity;
    for (EntityBehaviour* e : engine::FindObjectsOfType<EntityBehaviour>()) {
        EntityStats* stats = e->Stats();
        if (!stats || stats->Type() != EntityType::Enemy || stats->IsDead()) continue;
        // Not the layer: a dormant enemy lies off the enemy layers until it wakes.
        if (IsSkipped(e->gameObject())) continue;
        // The level's targets are its mothers.
        if (targetsOnly && !engine::ComponentCast<MomBehaviour>(e)) continue;
        float d = FlatDistance(from, e->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return best;
}

std::optional<Vector3> AutoplayBot::ChooseObjective(PlayerBehaviour& player) {
    Vector3 position = player.transform().position();
    double now = engine::Time::time();
    LevelInfoManager* info = LevelInfoManager::Instance;
    // The finish arms only once every target is dead, whatever the task; a running level
    // leaves the other enemies to the aim loop on the way.
    bool clearing = !info || info->Task() == LevelInfoManager::LevelTask::ClearingArea;
    for (bool targetsOnly : {true, false}) {
        if (!targetsOnly && !clearing) break;
        while (EntityBehaviour* enemy = NearestLivingEnemy(position, targetsOnly)) {
            if (_chased.get() != &enemy->gameObject()) {
                _chased = engine::Ref<engine::GameObject>(&enemy->gameObject());
                _chasedSince = now;
            } else if (now - _chasedSince > _settings.giveUpTime) {
                Skip(enemy->gameObject());
                continue;
            }
            return enemy->transform().position();
        }
    }
    _chased = {};
    engine::Transform* finish = info ? info->Finish() : nullptr;
    if (!finish)
        if (FinishTrigger* f = engine::FindObjectOfType<FinishTrigger>()) finish = &f->transform();
    if (finish) return finish->position();
    return std::nullopt;
}

void AutoplayBot::Repath(const Vector3& from) {
    _lastRepath = engine::Time::time();
    _pathGoal = *_objective;
    _nextCorner = 0;
    _path.clear();
    engine::NavMeshPath path;
    bool found = engine::NavMesh::CalculatePathOnCurrent(from, *_objective, path);
    bool reaches = found && !path.corners.empty() &&
                   (path.status == engine::NavMeshPathStatus::PathComplete ||
                    FlatDistance(path.corners.back(), *_objective) < 1.5f);
    if (found) _path = std::move(path.corners);
    // An enemy off the mesh or walled in is not worth walking into walls for.
    if (!reaches && engine::NavMesh::Current() && engine::NavMesh::Current()->isBaked())
        if (engine::GameObject* chased = _chased.get()) Skip(*chased);
}

Vector3 AutoplayBot::SteeringDirection(const Vector3& from) {
    while (_nextCorner < _path.size() &&
           FlatDistance(from, _path[_nextCorner]) < _settings.waypointReach)
        ++_nextCorner;
    Vector3 to = _nextCorner < _path.size() ? _path[_nextCorner] : *_objective;
    Vector3 d = Flat(to - from);
    float l = glm::length(d);
    return l > 1e-6f ? d / l : Vector3(0, 0, 0);
}

bool AutoplayBot::ShotsStalled(PlayerBehaviour& player, double now) {
    if (now < _pressOnUntil) return true;
    EntityBehaviour* target = player.Target();
    EntityStats* stats = target ? target->Stats() : nullptr;
    if (!stats) return false;
    if (_shotAt.get() != &target->gameObject() || stats->CurrentHealth() < _shotAtHealth) {
        _shotAt = engine::Ref<engine::GameObject>(&target->gameObject());
        _shotAtHealth = stats->CurrentHealth();
        _shotAtSince = now;
        return false;
    }
    if (now - _shotAtSince < _settings.stalledTime) return false;
    // Standing in reach achieves nothing (the shots hit cover): walk on for a while.
    _pressOnUntil = now + _settings.pressOnTime;
    _shotAtSince = now;
    return true;
}

void AutoplayBot::WatchHeadway(const Vector3& position, double now) {
    if (now - _headwayMarkTime < _settings.stuckTime) return;
    if (FlatDistance(position, _headwayMark) < _settings.stuckDistance) {
        _sidestepUntil = now + _settings.sidestepTime;
        _sidestepSign = -_sidestepSign;
        _lastRepath = -1e9;
    }
    _headwayMark = position;
    _headwayMarkTime = now;
}

engine::PointerState AutoplayBot::Drive(PlayerBehaviour& player) {
    double now = engine::Time::time();
    Vector3 position = player.transform().position();
    _objective = ChooseObjective(player);
    // Chasing an enemy only needs weapon reach, which Engaged covers; the finish needs the
    // player on it.
    const bool stand =
        !_objective || (Engaged(player) && !ShotsStalled(player, now)) ||
        (!_chased.get() && FlatDistance(position, *_objective) < _settings.waypointReach * 0.5f);
    const Decision wanted{stand, stand ? nullptr : _chased.get()};
    if (wanted == _acting) {
        _pending = _acting;
    } else {
        if (!(wanted == _pending)) {
            _pending = wanted;
            _pendingSince = now;
        }
        if (now - _pendingSince >= _settings.reactionDelay) _acting = _pending;
    }
    if (_acting.stand) {
        _headwayMark = position;
        _headwayMarkTime = now;
        return Release();
    }
    // Still going for what it went for: the same goal is followed as before, a goal that has
    // gone (dead, or swapped for another) by keeping the finger where it was heading.
    const bool lagging = !(wanted == _acting);
    const bool keepHeading = lagging && !(_objective && _acting.goal == _chased.get());
    return Steer(position, now, keepHeading);
}

engine::PointerState AutoplayBot::Steer(const Vector3& position, double now, bool keepHeading) {
    Vector3 direction = _lastDirection;
    if (!keepHeading) {
        if (_path.empty() || now - _lastRepath >= _settings.repathPeriod ||
            FlatDistance(_pathGoal, *_objective) > 1.0f)
            Repath(position);
        direction = SteeringDirection(position);
        WatchHeadway(position, now);
        if (now < _sidestepUntil) direction = Vector3(-direction.z, 0, direction.x) * _sidestepSign;
    }
    if (glm::length(direction) < 1e-6f) {
        _headwayMark = position;
        _headwayMarkTime = now;
        return Release();
    }
    _lastDirection = direction;

    if (!_dragging) {
        // The press itself: the joystick takes its start from this frame's position.
        _dragging = true;
        _errorDrawnAt = -std::numeric_limits<double>::infinity();
        _dragOrigin = Vector2(_settings.dragOrigin.x * engine::Screen::width(),
                              _settings.dragOrigin.y * engine::Screen::height());
        return Hold(_dragOrigin);
    }
    float length = _settings.dragLength * static_cast<float>(engine::Screen::height());
    direction = Misaim(direction, length, now);
    std::optional<Vector2> point = DragPoint(_dragOrigin, direction, length);
    if (!point) {
        _headwayMark = position;
        _headwayMarkTime = now;
        return Release();
    }
    return Hold(*point);
}

Vector3 AutoplayBot::Misaim(const Vector3& direction, float& length, double now) {
    const float sloppiness = 1.0f - engine::Mathf::Clamp01(_settings.dragPrecision);
    if (sloppiness <= 0) return direction;
    if (now - _errorDrawnAt >= _settings.correctionPeriod) {
        _errorDrawnAt = now;
        _angleError = engine::Random::Range(-1.0f, 1.0f) * sloppiness * _settings.maxAngleError;
        _lengthError =
            1.0f + engine::Random::Range(-1.0f, 1.0f) * sloppiness * _settings.maxLengthError;
    }
    length *= _lengthError;
    const float a = _angleError * engine::Mathf::Deg2Rad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {direction.x * c - direction.z * s, 0, direction.x * s + direction.z * c};
}

}  // namespace game
