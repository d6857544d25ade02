#pragma once
// On the enemy's death, turns its body into a ragdoll and throws every part away from the
// attacker of the last hit, as hard as that attacker's weapon knocks back.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"
#include "platform/time/Routine.h"

namespace engine {
class Rigidbody;
}

namespace game {

class EnemyBehaviour;
class RagdollController;

class KnockbackRagdoll : public engine::Component {
    HB_REFLECT(KnockbackRagdoll, engine::Component)
public:
    // Every part leaves at this speed times the weapon's knock-back strength.
    static constexpr float _forceStrength = 3.0f;  // units per second

    void ProcessDeath();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine ProcessingDeath();

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<RagdollController> _ragdollController;  // this object's or a parent's when unset
    engine::Ref<EnemyBehaviour> _entity;                // the enclosing enemy when unset
    engine::Ref<engine::GameObject> _ragdollParent;     // the enemy's object when unset
    float _forceRadius = 1;                             // shown in the editor only
    engine::Vector3 _offset{0, 0, 0};                   // added to the push origin
    std::vector<engine::Ref<engine::Rigidbody>> _bodiesToKnockback;

    engine::Ref<engine::Component> _subscribedTo;  // the stats the handler is on
    engine::Event<>::Id _subscription = 0;
};

}  // namespace game
