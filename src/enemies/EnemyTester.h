#pragma once
// A test spawner: once the level has started, takes a "TestEnemy" from the pool at its own
// position every _spawnRate seconds.
#include "core/MyTimer.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class EnemyTester : public engine::Component {
    HB_REFLECT(EnemyTester, engine::Component)
protected:
    void Awake() override;
    void Update() override;

private:
    float _spawnRate = 2;  // seconds
    MyTimer _spawnTimer;
};

}  // namespace game
