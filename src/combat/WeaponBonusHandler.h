#pragma once
// Drops the level's bonus pickups where listed enemies die, by chance, each pickup at most once
// and in list order; once the list is used up, deaths drop nothing more.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class EntityStats;
class WeaponBonus;

class WeaponBonusHandler : public engine::Component {
    HB_REFLECT(WeaponBonusHandler, engine::Component)
public:
    std::size_t BonusesLeft() const { return _bonuses.size(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Drop(EntityStats* dying);

    std::vector<engine::Ref<WeaponBonus>> _bonuses;  // placed inactive
    std::vector<engine::Ref<EntityStats>> _enemies;
    float _chanceToDropBonus = 30;  // 0..100 per death
};

}  // namespace game
