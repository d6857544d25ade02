#pragma once
// The ordinary roach of the packs: idle, chasing and biting, backing off and circling between
// bites, and a rage on a new target now and then.
#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachAttackState.h"
#include "enemies/states/RoachChasingState.h"
#include "enemies/states/RoachCirclingState.h"
#include "enemies/states/RoachIdleState.h"
#include "enemies/states/RoachRageState.h"
#include "enemies/states/RoachRetreatingState.h"

namespace game {

class TestRoachBehaviour : public RoachBehaviour {
    HB_REFLECT(TestRoachBehaviour, RoachBehaviour)
public:
    void OnObjectSpawn() override;

protected:
    void Awake() override;
    void ProcessTargetApear() override;
    void CustomAttack() override;

    float _rageChance = 50;  // percent
    AI::RoachIdleState _idleState;
    AI::RoachChasingState _chasingState;
    AI::RoachAttackState _attackingState;
    AI::RoachRetreatingState _retreatingState;
    AI::RoachCirclingState _circlingState;
    AI::RoachRageState _rageState;
};

}  // namespace game
