#pragma once
// A bar filled with the killed share of all the level's counted points, targets included.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class KillsBarUI : public engine::Component {
    HB_REFLECT(KillsBarUI, engine::Component)

protected:
    void Update() override;

private:
    engine::Ref<engine::Image> _slider;
    engine::Ref<engine::Text> _text;
};

}  // namespace game
