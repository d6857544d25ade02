#pragma once
// The floating "+5" label of a collectable item: hidden until the pickup, then it leaves the
// pickup (which switches off), rises, tilts towards the camera and fades out.
#include "economy/CollectableItem.h"
#include "economy/ItemDataStorage.h"
#include "platform/animation/Animator.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class ItemPickupInfo : public engine::Component {
    HB_REFLECT(ItemPickupInfo, engine::Component)
public:
    void HandleInterraction();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine DisableObject();

    const ItemDataStorage* _storage = nullptr;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _text;
    float _disableTime = 4;  // seconds the label lives after the pickup
    float _speed = 1;        // units per second
    engine::Ref<CollectableItem> _item;
    engine::Ref<engine::Animator> _animator;
    engine::Event<>::Id _subscription = 0;
};

// Fires the "Trigger" trigger on a designer-chosen set of animators (coin effects).
class CoinVisualTrigger : public engine::Component {
    HB_REFLECT(CoinVisualTrigger, engine::Component)
public:
    void TriggerAnimations();

private:
    std::vector<engine::Ref<engine::Animator>> _animators;
};

}  // namespace game
