#pragma once

namespace game {

// Attackers whose hits no frontal bat block stops (the exploding teen roach, the cork, the
// ramming alpha roach). The player's block tests for this with a dynamic check, so the
// attacker classes need only derive from it.
class IUnblockableAttacker {
public:
    virtual ~IUnblockableAttacker() = default;
};

}  // namespace game
