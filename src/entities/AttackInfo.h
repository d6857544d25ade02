#pragma once
// One hit: how much, by whom, and whether it was critical (the receiver treats that as a kill).
#include "platform/object/Object.h"

namespace game {

class EntityBehaviour;

class AttackInfo {
public:
    AttackInfo() = default;
    AttackInfo(float damage, EntityBehaviour* attacker, bool isCritical);

    float Damage() const { return _damage; }
    // None when the attacker has been destroyed since.
    EntityBehaviour* Attacker() const { return _attacker.get(); }
    bool IsCritical() const { return _isCritical; }

private:
    float _damage = 0;
    engine::Ref<EntityBehaviour> _attacker;
    bool _isCritical = false;
};

}  // namespace game
