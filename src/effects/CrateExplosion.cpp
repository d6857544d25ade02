/*
 * Throws the rigid bodies found under the object in Awake away from its position, then destroys
 * the object. Start, if _explodeOnStart is set, and Explode both run the same Burst routine, which
 * waits a frame, applies push and spin, and waits _disableTime before the removal.
 */
#include "effects/CrateExplosion.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Random.h"
#include "platform/object/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HB_REGISTER(CrateExplosion)

void CrateExplosion::Reflect(engine::Reflector<CrateExplosion>& r) {
    r.Field(HB_FIELD(_force))
        .Field(HB_FIELD(_radius))
        .Field(HB_FIELD(_torqueForce))
        .Field(HB_FIELD(_disableTime))
        .Field(HB_FIELD(_explodeOnStart));
    r.Method(HB_METHOD(Explode));
}

void CrateExplosion::Awake() {
    for (engine::Rigidbody* b : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        _rigidbodies.emplace_back(b);
}

void CrateExplosion::Start() {
    if (_explodeOnStart) StartCoroutine(Burst());
}

void CrateExplosion::Explode() {
    // Asking an inactive crate does nothing; the request is not kept for later.
    if (gameObject().activeInHierarchy()) StartCoroutine(Burst());
}

engine::Routine CrateExplosion::Burst() {
    co_await engine::NextFrame();
    engine::Vector3 centre = transform().position();
    {
        // Never held across a wait: the game draws between frames.
        engine::Random::EffectScope effect;
        for (const auto& ref : _rigidbodies) {
            engine::Rigidbody* body = ref.get();
            // A piece destroyed since Awake leaves an empty reference here.
            if (!body) continue;
            body->AddExplosionForce(_force, centre, _radius, 1, engine::ForceMode::Impulse);
            // Each axis draws its own factor, so with _torqueForce at 30 every component lies
            // between 6 and 30: pieces tumble differently, but none stays without spin.
            body->AddTorque(engine::Vector3(engine::Random::Range(0.2f, 1.0f),
                                            engine::Random::Range(0.2f, 1.0f),
                                            engine::Random::Range(0.2f, 1.0f)) *
                                _torqueForce,
                            engine::ForceMode::Impulse);
        }
    }
    co_await engine::WaitSeconds(_disableTime);
    gameObject().scene().Destroy(&gameObject());
}

}  // namespace game
