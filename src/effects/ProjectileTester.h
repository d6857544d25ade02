#pragma once
// Development aid: every _fireRate seconds restarts its projectile at _a and sends it to _b.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class ProjectileBehaviour;

class ProjectileTester : public engine::Component {
    HB_REFLECT(ProjectileTester, engine::Component)
protected:
    void Update() override;

private:
    engine::Ref<ProjectileBehaviour> _projectile;
    engine::Ref<engine::GameObject> _a;
    engine::Ref<engine::GameObject> _b;
    float _fireRate = 1;  // seconds between launches
    float _elapsed = 0;   // seconds since the last launch
};

}  // namespace game
