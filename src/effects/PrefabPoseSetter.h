#pragma once
// Records a hierarchy's world pose and puts it back later; for designer-bound calls.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class PrefabPoseSetter : public engine::Component {
    HB_REFLECT(PrefabPoseSetter, engine::Component)
public:
    struct CustomBones {
        engine::Ref<engine::GameObject> Target;
        engine::Vector3 Position{0, 0, 0};
        engine::Quaternion Rotation{1, 0, 0, 0};
    };

    engine::Ref<engine::GameObject> ParentTransform;

    void SavePose();
    void SetPose();
    std::size_t SavedCount() const { return _savedBones.size(); }

private:
    std::vector<engine::Ref<engine::GameObject>> _targetBones;
    std::vector<CustomBones> _savedBones;
};

}  // namespace game
