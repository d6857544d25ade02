/*
 * Moves its object towards the target plus offset in LateUpdate, then turns it to the look point.
 * Each axis is eased on its own, with _velocity carrying the speed from one frame to the next. A
 * new target or a smoothTime of 0 or less goes through Snap instead, which clears that speed.
 */
#include "platform/camera/FollowCamera.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER(FollowCamera)

void FollowCamera::Reflect(Reflector<FollowCamera>& r) {
    r.Field(HB_FIELD(target))
        .Field(HB_FIELD(offset))
        .Field(HB_FIELD(lookOffset))
        .Field(HB_FIELD(smoothTime));
}

void FollowCamera::Snap() {
    GameObject* t = target.get();
    if (!t) return;
    Vector3 focus = t->transform().position();
    transform().SetPosition(focus + offset);
    transform().LookAt(focus + lookOffset);
    _velocity = Vector3(0, 0, 0);
    // Marks this target as placed, so that the following frames ease instead of snapping again.
    _followed = t;
}

void FollowCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;  // a lost target leaves the camera where it is
    if (_followed != t || smoothTime <= 0) {
        Snap();
        return;
    }
    Vector3 focus = t->transform().position();
    Vector3 goal = focus + offset;
    Vector3 at = transform().position();
    float dt = Time::deltaTime();
    for (int i = 0; i < 3; ++i)
        at[i] = Mathf::SmoothDamp(at[i], goal[i], _velocity[i], smoothTime, dt);
    transform().SetPosition(at);
    transform().LookAt(focus + lookOffset);
}

}  // namespace engine
