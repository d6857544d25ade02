#pragma once
// A short notice (a purchase done, not enough silver): Show puts its object on screen and
// takes it away again after a while. The component sits on an object that stays active.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace game {

class TimedNotice : public engine::Component {
    HB_REFLECT(TimedNotice, engine::Component)
public:
    void Show();

protected:
    void Awake() override;

private:
    engine::Routine HideLater();

    engine::Ref<engine::GameObject> _notice;
    float _showTime = 1.5f;  // seconds
    engine::RoutineHandle _routine;
};

}  // namespace game
