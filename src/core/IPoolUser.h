#pragma once
// Components that take objects from the level pool by tag, or add pools to it, say so here,
// so that content checks can tell a level that forgot a pool its content asks for.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct PoolNeeds {
    struct Ask {
        std::string tag;
        std::string field;  // the designer field naming it, "" when the class asks by itself
    };
    std::vector<Ask> asked;             // spawned from, never registered by the asker
    std::vector<std::string> provided;  // registered (or grown) by the describer
    std::vector<const engine::GameObject*> templates;  // copies of these appear in the scene
};

class IPoolUser {
public:
    virtual ~IPoolUser() = default;
    // Describes from designer fields alone: called on scenes that never went live.
    virtual void DescribePools(PoolNeeds& needs) const = 0;
};

}  // namespace game
