#pragma once
#include "entities/AttackInfo.h"
#include "entities/EntityType.h"

namespace engine {
class GameObject;
}

namespace game {

// Whatever can be hit: weapons and enemies damage through this without knowing the class.
class ITakeDamage {
public:
    virtual ~ITakeDamage() = default;
    virtual engine::GameObject& DamageableObject() = 0;
    virtual EntityType TypeOfEntity() const = 0;
    virtual float MaxHealth() const = 0;
    virtual float CurrentHealth() const = 0;
    virtual void TakeDamage(const AttackInfo& info) = 0;
};

}  // namespace game
