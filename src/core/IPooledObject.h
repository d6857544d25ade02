#pragma once

namespace game {

// Components of pooled objects that reset themselves each time their object is handed out.
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

}  // namespace game
