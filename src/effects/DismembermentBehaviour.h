#pragma once
// Body parts that come off as an entity loses health: each listed piece stands for an equal
// share of 85 % of the maximum health, lost in random order; a killing-size hit also takes the
// crit pieces and one random crit piece, and death takes the death pieces.
#include <vector>

#include "effects/BodyPiece.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class EntityStats;

class DismembermentBehaviour : public engine::Component {
    HB_REFLECT(DismembermentBehaviour, engine::Component)
public:
    // Share of the maximum health that the pieces of _parts stand for together.
    static constexpr float PartsShare = 0.85f;

    std::size_t PartsLeft() const { return _parts.size(); }
    float HealthDelta() const { return _healthDelta; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDamage();
    void OnCrit();
    void OnRandomCrit();
    void OnDeath();

    engine::Ref<EntityStats> _entity;
    std::vector<BodyPiece> _parts;
    std::vector<BodyPiece> _deadParts;
    std::vector<BodyPiece> _critParts;
    std::vector<BodyPiece> _critRandomParts;
    float _lastHealth = 0;
    float _damageDone = 0;
    float _healthDelta = 0;
};

}  // namespace game
