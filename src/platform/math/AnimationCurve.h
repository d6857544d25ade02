#pragma once
// Designer curves: keyframes with tangents, evaluated at a time. Between two keys the value
// follows a cubic Hermite spline whose slopes are the left key's outTangent and the right
// key's inTangent (value change per unit of time); an infinite tangent holds the left key's
// value up to the right key (a step). Before the first key and after the last the curve holds
// the end values. An empty curve is 0 everywhere.
#include <vector>

#include "platform/data/Reflection.h"

namespace engine {

struct Keyframe {
    HB_REFLECT_STRUCT(Keyframe)
    float time = 0;
    float value = 0;
    float inTangent = 0;   // value per unit of time, arriving at this key
    float outTangent = 0;  // value per unit of time, leaving this key
};

struct AnimationCurve {
    HB_REFLECT_STRUCT(AnimationCurve)

    // Kept in time order by AddKey. Evaluate does not rely on the order, so keys filled in
    // from data in any order evaluate the same.
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;

    // Inserts the key in time order; a key at a time already present replaces it. Returns the
    // key's index.
    int AddKey(const Keyframe& key);
    // A key with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

    // A straight line from (t0, v0) to (t1, v1), held beyond both ends.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1 (and beyond).
    static AnimationCurve Constant(float t0, float t1, float v);
};

}  // namespace engine
