/*
 * Fires one projectile object over and over between two markers, reactivating it and calling
 * Initialize with a hand-made result.
 */
#include "effects/ProjectileTester.h"

#include "effects/ProjectileBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(ProjectileTester)

void ProjectileTester::Reflect(engine::Reflector<ProjectileTester>& r) {
    r.Field(HB_FIELD(_projectile))
        .Field(HB_FIELD(_a))
        .Field(HB_FIELD(_b))
        .Field(HB_FIELD(_fireRate));
}

void ProjectileTester::Update() {
    _elapsed += engine::Time::deltaTime();
    if (_elapsed < _fireRate) return;
    // Reset before the checks, so a missing reference is tried again an interval later; time
    // beyond _fireRate is dropped.
    _elapsed = 0;
    ProjectileBehaviour* p = _projectile.get();
    if (!p || !_a || !_b) return;
    engine::Vector3 a = _a->transform().position(), b = _b->transform().position();
    p->gameObject().SetActive(false);
    p->gameObject().SetActive(true);
    // There is no struck object, so the projectile spawns no blood at _b.
    p->Initialize(game::ShootResult(a, engine::Mathf::Normalized(b - a), b, nullptr));
}

}  // namespace game
