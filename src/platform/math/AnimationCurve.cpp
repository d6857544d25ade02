#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ReflectionBuilder.h"

namespace engine {

HB_REGISTER_STRUCT(Keyframe)
HB_REGISTER_STRUCT(AnimationCurve)

void Keyframe::Reflect(Reflector<Keyframe>& r) {
    r.Field(HB_FIELD(time))
        .Field(HB_FIELD(value))
        .Field(HB_FIELD(inTangent))
        .Field(HB_FIELD(outTangent));
}

void AnimationCurve::Reflect(Reflector<AnimationCurve>& r) {
    r.Field(HB_FIELD(keys));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // One pass finds the segment around time without assuming the keys are sorted: the latest
    // key at or before time (the later one of equal times, so a step reads its new value on
    // its own time) and the earliest key after it. Designer curves have a handful of keys.
    const Keyframe* first = &keys[0];
    const Keyframe* left = nullptr;
    const Keyframe* right = nullptr;
    for (const Keyframe& k : keys) {
        if (k.time < first->time) first = &k;
        if (k.time <= time) {
            if (!left || k.time >= left->time) left = &k;
        } else if (!right || k.time < right->time) {
            right = &k;
        }
    }
    if (!left) return first->value;  // before the first key (or a NaN time)
    if (!right) return left->value;  // at or after the last key

    const float span = right->time - left->time;
    const float m0 = left->outTangent;
    const float m1 = right->inTangent;
    if (std::isinf(m0) || std::isinf(m1)) return left->value;
    const float s = (time - left->time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * left->value + h10 * span * m0 + h01 * right->value + h11 * span * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    // Keys written straight from data may come in any order.
    if (!std::is_sorted(keys.begin(), keys.end(), byTime))
        std::stable_sort(keys.begin(), keys.end(), byTime);
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time)
        *it = key;
    else
        it = keys.insert(it, key);
    return static_cast<int>(it - keys.begin());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    c.AddKey(Keyframe{t0, v0, slope, slope});
    c.AddKey(Keyframe{t1, v1, slope, slope});
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    AnimationCurve c;
    c.AddKey(t0, v);
    c.AddKey(t1, v);
    return c;
}

}  // namespace engine
