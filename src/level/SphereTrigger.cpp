/*
 * Compares the player's distance with the radius each frame and raises the event on the change
 * from outside to inside. The flag remembers the last state between frames.
 */
#include "level/SphereTrigger.h"

#include "core/Vector3Extension.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"

namespace game {

HB_REGISTER(SphereTrigger)

void SphereTrigger::Reflect(engine::Reflector<SphereTrigger>& r) {
    r.Field(HB_FIELD(OnTriggered)).Field(HB_FIELD(Radius));
}

void SphereTrigger::Awake() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

void SphereTrigger::Update() {
    if (!_player) return;
    engine::Vector3 a = Vector3Extension::ExcludeY(_player->transform().position());
    engine::Vector3 b = Vector3Extension::ExcludeY(transform().position());
    // Both heights are removed first, and a distance equal to the radius counts as inside.
    if (glm::distance(a, b) <= Radius) {
        if (_triggered) return;
        _triggered = true;
        OnTriggered.Invoke();
    } else {
        // Leaving rearms the trigger for the next entry.
        _triggered = false;
    }
}

}  // namespace game
