/*
 * Scatters an object's pieces when the EntityStats beside it reports death. Start subscribes,
 * Break detaches and launches the pieces and hides the intact parts, and Vanish switches the
 * pieces off once _lifetime has passed. The _broken flag lets this happen once.
 */
#include "effects/BreakApart.h"

#include <glm/geometric.hpp>

#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HB_REGISTER(BreakApart)

void BreakApart::Reflect(engine::Reflector<BreakApart>& r) {
    r.Field(HB_FIELD(_pieces))
        .Field(HB_FIELD(_intact))
        .Field(HB_FIELD(_force))
        .Field(HB_FIELD(_lifetime));
}

void BreakApart::Start() {
    _stats = gameObject().GetComponent<EntityStats>();
    if (_stats) _diedSubscription = _stats->OnDied.Subscribe([this] { Break(); }, this);
}

void BreakApart::OnDestroy() {
    if (_stats) _stats->OnDied.Unsubscribe(_diedSubscription);
}

void BreakApart::Break() {
    if (_broken) return;
    _broken = true;
    const engine::Vector3 centre = transform().position();
    std::vector<engine::Ref<engine::GameObject>> loose;
    for (auto& p : _pieces) {
        engine::GameObject* piece = p.get();
        if (!piece) continue;
        // Off the object, which goes away before the pieces settle.
        piece->transform().SetParent(nullptr, true);
        piece->SetActive(true);
        if (auto* rb = piece->GetComponent<engine::Rigidbody>()) {
            engine::Vector3 away = piece->transform().position() - centre;
            // Only the horizontal direction counts. A piece straight above or below the centre has
            // none, and normalising a zero vector would give invalid numbers, so it flies along
            // +z.
            away.y = 0;
            away = glm::length(away) > 1e-4f ? glm::normalize(away) : engine::Vector3(0, 0, 1);
            // With _force at 4, a piece lying towards +x leaves at (4, 4, 0), whatever its mass or
            // distance from the centre.
            rb->AddForce((away + engine::Vector3(0, 1, 0)) * _force,
                         engine::ForceMode::VelocityChange);
        }
        loose.emplace_back(piece);
    }
    for (auto& o : _intact)
        if (engine::GameObject* g = o.get()) g->SetActive(false);
    if (!loose.empty()) StartCoroutine(Vanish(std::move(loose)));
}

engine::Routine BreakApart::Vanish(std::vector<engine::Ref<engine::GameObject>> pieces) {
    co_await engine::WaitSeconds(_lifetime);
    for (auto& p : pieces)
        if (engine::GameObject* g = p.get()) g->SetActive(false);
}

}  // namespace game
