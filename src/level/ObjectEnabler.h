#pragma once
// A list of objects for designer-bound events to act on; it does nothing by itself.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class ObjectEnabler : public engine::Component {
    HB_REFLECT(ObjectEnabler, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> ObjectsToEnable;
};

}  // namespace game
