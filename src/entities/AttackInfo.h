#pragma once
// One hit: how much, by whom, and whether it was critical (the receiver treats that as a kill).
#include <string>
#include <string_view>

#include "platform/object/Object.h"

namespace game {

class EntityBehaviour;

class AttackInfo {
public:
    AttackInfo() = default;
    // `weapon` names the weapon that struck (its weapon name, "Railgun"); left empty, the
    // attacker's held weapon at the time of the hit is taken.
    AttackInfo(float damage, EntityBehaviour* attacker, bool isCritical,
               std::string_view weapon = {});

    float Damage() const { return _damage; }
    // None when the attacker has been destroyed since.
    EntityBehaviour* Attacker() const { return _attacker.get(); }
    bool IsCritical() const { return _isCritical; }
    const std::string& Weapon() const { return _weapon; }

private:
    float _damage = 0;
    engine::Ref<EntityBehaviour> _attacker;
    bool _isCritical = false;
    std::string _weapon;
};

}  // namespace game
