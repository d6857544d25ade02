#pragma once
// Breaks a destroyed object into pieces: on the death of the stats on the same object its
// pieces (children placed inactive, each with a Rigidbody) come loose, fly apart from the
// centre and vanish after a while, and the intact look is hidden. The object must outlive the
// pieces' lifetime (its stats' disable time), which owns their vanishing. Looks only.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"
#include "platform/time/Routine.h"

namespace game {

class EntityStats;

class BreakApart : public engine::Component {
    HB_REFLECT(BreakApart, engine::Component)
public:
    bool Broken() const { return _broken; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Break();
    engine::Routine Vanish(std::vector<engine::Ref<engine::GameObject>> pieces);

    std::vector<engine::Ref<engine::GameObject>> _pieces;
    std::vector<engine::Ref<engine::GameObject>> _intact;  // hidden once broken
    float _force = 4;     // units per second given to each piece, away from the centre
    float _lifetime = 3;  // seconds until the pieces are gone
    EntityStats* _stats = nullptr;
    engine::Event<>::Id _diedSubscription = 0;
    bool _broken = false;
};

}  // namespace game
