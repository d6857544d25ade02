#pragma once
// The boss roach. Close up it fights like any roach; against a target farther than its ram
// distance, when its charge is allowed, it roars, turns on the player and charges in a straight
// line to where the target stood, pushing the humans it runs through aside, then either deals
// a blow around the end point or, meeting an obstacle or running out of time, stands stunned.
// It cannot be slowed or pushed and prefers the player as its target.
#include <vector>

#include "core/StopWatch.h"
#include "enemies/RoachBehaviour.h"
#include "enemies/states/AlphaChasingState.h"
#include "enemies/states/AlphaObstacleHitState.h"
#include "enemies/states/AlphaRamAttackState.h"
#include "enemies/states/AlphaRamPreparingState.h"
#include "enemies/states/AlphaRamState.h"
#include "enemies/states/AlphaRetreatingState.h"
#include "enemies/states/RoachAttackState.h"
#include "enemies/states/RoachCirclingState.h"
#include "enemies/states/RoachIdleState.h"
#include "enemies/states/RoachRageState.h"
#include "platform/object/GameObject.h"

namespace game {

class AlphaRoach : public RoachBehaviour {
    HB_REFLECT(AlphaRoach, RoachBehaviour)
public:
    // The charge's heading on the ground plane, unit length.
    engine::Vector3 RamDirection{0, 0, 1};
    // Set while charging: humans in the way are pushed aside.
    bool IsRamAttack = false;
    // Seconds since the last charge began or ended; starts full, so the first charge may come
    // at once.
    StopWatch RamWatch{10, true};

    static int RamAttackParam();
    std::string_view RageState() const { return _rageState.Name(); }
    float CheckObstacleDistance() const { return _checkObstacleDistance; }
    float DistanceToRam() const { return _distanceToRam; }
    float RamRate() const { return _ramRate; }
    int RamObstacleMask() const { return _ramObstacleMask; }
    float RecoilStrength() const { return _recoilStrength; }

    void UpdateTarget() override;
    // The player when it is among them, else the nearest on the ground plane; none for none.
    EntityBehaviour* GetTarget(const std::vector<EntityBehaviour*>& entities) const;
    void TakeSlowDown(float time, float strength) override;
    void TakeRecoil(const engine::Vector3& direction) override;
    void SetActiveMovementFX(bool flag);
    void PlayObstacleHitFX();
    // Pushes aside every human the capsule overlaps anywhere along this frame's move. Each
    // human is pushed once per charge: a push every frame of the overlap would fling it.
    void PushHumansAlong(const engine::Vector3& from, const engine::Vector3& to);
    // A new charge: everyone may be pushed again.
    void ForgetPushed() { _pushedThisCharge.clear(); }
    void OnObjectSpawn() override;

protected:
    void Awake() override;
    void Update() override;
    void ProcessTargetApear() override;
    void CustomAttack() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    void PushAside(engine::GameObject& touched);

    float _rageChance = 50;            // percent
    float _distanceToRam = 6;          // units; it charges only at targets farther than this
    float _ramRate = 10;               // seconds between two charges at least
    float _checkObstacleDistance = 1;  // units the obstacle probe reaches ahead
    float _recoilStrength = 400;       // strength of the push given to humans in the way
    int _ramObstacleMask = 1 << 7;     // layer mask; the Solid layer
    engine::Ref<engine::GameObject> _ramMovementFX;
    engine::Ref<engine::GameObject> _obstacleHitFX;
    AI::RoachIdleState _idleState;
    AI::AlphaChasingState _chasingState;
    AI::RoachAttackState _attackingState;
    AI::AlphaRamPreparingState _preparingState;
    AI::AlphaRamState _ramState;
    AI::AlphaObstacleHitState _obstacleHitState;
    AI::AlphaRetreatingState _retreatingState;
    AI::RoachCirclingState _circlingState;
    AI::RoachRageState _rageState;
    AI::AlphaRamAttackState _ramAttackState;

private:
    std::vector<engine::Ref<engine::GameObject>> _pushedThisCharge;
};

}  // namespace game
