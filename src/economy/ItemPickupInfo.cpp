/*
 * Shows a floating label when a pickup is collected. Awake finds the collectable above the label,
 * fills in icon and count, subscribes to its event and hides the label. The event shows and
 * detaches it, and a coroutine later fades and hides it. While it is shown, LateUpdate tilts it
 * towards the camera and lifts it. CoinVisualTrigger separately fires a list of animators on
 * request.
 */
#include "economy/ItemPickupInfo.h"

#include <string>

#include "platform/camera/Camera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(ItemPickupInfo)
HB_REGISTER(CoinVisualTrigger)

void ItemPickupInfo::Reflect(engine::Reflector<ItemPickupInfo>& r) {
    r.Field(HB_FIELD(_storage))
        .Field(HB_FIELD(_icon))
        .Field(HB_FIELD(_text))
        .Field(HB_FIELD(_disableTime))
        .Field(HB_FIELD(_speed));
    r.Method(HB_METHOD(HandleInterraction));
}

void CoinVisualTrigger::Reflect(engine::Reflector<CoinVisualTrigger>& r) {
    r.Field(HB_FIELD(_animators));
    r.Method(HB_METHOD(TriggerAnimations));
}

void ItemPickupInfo::Awake() {
    _item = gameObject().GetComponentInParent<CollectableItem>(true);
    _animator = gameObject().GetComponentInParent<engine::Animator>(true);
    CollectableItem* item = _item.get();
    if (!item) {
        engine::Log::Warningf("Pickup label '{}' has no collectable item above it.",
                              gameObject().name());
    } else {
        const ItemData* data = _storage ? _storage->GetData(item->Item) : nullptr;
        if (engine::Image* icon = _icon.get()) {
            if (data)
                icon->sprite = data->Icon();
            else
                engine::Log::Warningf("No icon for item {} in the label's storage.",
                                      engine::EnumName(item->Item));
        }
        if (engine::Text* text = _text.get()) text->SetText("+" + std::to_string(item->Count));
        // The handle is kept so that OnDestroy can take the listener, which captures this label,
        // off the item again.
        _subscription = item->OnInterracted.AddListener([this] { HandleInterraction(); }, this);
    }
    gameObject().SetActive(false);
}

void ItemPickupInfo::OnDestroy() {
    // The detached label and the pickup can be destroyed in either order, so the item may already
    // be gone.
    if (CollectableItem* item = _item.get()) item->OnInterracted.RemoveListener(_subscription);
}

void ItemPickupInfo::HandleInterraction() {
    // Read before the label leaves its parent and written back afterwards, so it stays where the
    // pickup was.
    engine::Vector3 at = transform().position();
    gameObject().SetActive(true);
    // A root of its own, so it outlives the pickup switching itself off.
    transform().SetParent(nullptr, true);
    transform().SetPosition(at);
    StartCoroutine(DisableObject());
}

engine::Routine ItemPickupInfo::DisableObject() {
    // The fade takes the last half second of the display time: with _disableTime at 2, the label
    // waits 1.5 seconds, fades for 0.5 and is then hidden.
    co_await engine::WaitSeconds(_disableTime - 0.5f);
    if (engine::Animator* a = _animator.get()) a->SetTrigger("Fade");
    co_await engine::WaitSeconds(0.5f);
    gameObject().SetActive(false);
}

void ItemPickupInfo::LateUpdate() {
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Vector3 toCamera =
            engine::Mathf::Normalized(camera->transform().position() - transform().position());
        // The tilt is the angle between the back direction and the direction to the camera,
        // applied about x alone: a camera straight back gives 0, one midway between back and up
        // gives 45.
        float angle = engine::Mathf::Angle(engine::Vectors::back, toCamera);
        transform().SetRotation(engine::Mathf::Euler(angle, 0, 0));
    }
    engine::Vector3 p = transform().position();
    // The target lies one second of travel above, so the step is normally speed times delta: speed
    // 2 and a delta of 0.02 lift the label by 0.04. A frame longer than a second stops at the
    // target.
    transform().SetPosition(engine::Mathf::MoveTowards(p, p + engine::Vectors::up * _speed,
                                                       _speed * engine::Time::deltaTime()));
}

void CoinVisualTrigger::TriggerAnimations() {
    // Empty slots and animators that no longer exist are skipped.
    for (auto& a : _animators)
        if (engine::Animator* animator = a.get()) animator->SetTrigger("Trigger");
}

}  // namespace game
