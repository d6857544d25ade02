/*
 * Checks how a curve turns keys into values: cubic Hermite segments between neighbouring keys, the
 * end values held outside them, and keys read in time order however they are stored. Curves are
 * built by assigning keys directly, through AddKey, or through reflected fields, and Evaluate must
 * cope with each route. Only AddKey promises to leave the stored keys sorted, so the tests that
 * bypass it include shuffled lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"

using namespace engine;

namespace {

using engine::Mathf::Infinity;

// Takes the keys exactly as given, in the order time, value, in tangent, out tangent, without
// sorting or merging them.
AnimationCurve Curve(std::vector<Keyframe> keys) {
    AnimationCurve c;
    c.keys = std::move(keys);
    return c;
}

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // With flat tangents the segment is 3t² - 2t³, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve ease = Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // The segment is 2 long, so its slopes are scaled by 2 before blending: at the middle 0.125 *
    // 4 + 0.125 * 4 = 1. Unscaled slopes would give 0.5.
    const AnimationCurve hump =
        Curve({{0, 0, 0, 2}, {2, 0, -2, 0}});  // rises at slope 2, falls back
    // An infinite tangent cannot go through the Hermite sum; it means the left key's value holds
    // until the next key's time is reached.
    const AnimationCurve step = Curve({{0, 1, 0, Infinity}, {1, 5, 0, 0}});
    // At time 2 the second segment is halfway: 0.5 * 1 from the left value plus 0.125 * 2 from its
    // slope of 1 over a length of 2, which is 0.75.
    const AnimationCurve three = Curve({{0, 0, 1, 1}, {1, 1, 1, 1}, {3, 0, 0, 0}});
    const Case cases[] = {
        {"empty curve", AnimationCurve{}, 0.5f, 0},
        {"single key before", Curve({{2, 7, 1, 1}}), -5, 7},
        {"single key on", Curve({{2, 7, 1, 1}}), 2, 7},
        {"single key after", Curve({{2, 7, 1, 1}}), 9, 7},
        {"linear before the first key", AnimationCurve::Linear(0, 0, 1, 10), -1, 0},
        {"linear at a quarter", AnimationCurve::Linear(0, 0, 1, 10), 0.25f, 2.5f},
        {"linear on the last key", AnimationCurve::Linear(0, 0, 1, 10), 1, 10},
        {"linear after the last key", AnimationCurve::Linear(0, 0, 1, 10), 2, 10},
        {"linear with a time offset", AnimationCurve::Linear(2, 4, 4, 0), 3, 2},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.5f, 3},
        {"constant beyond", AnimationCurve::Constant(0, 1, 3), 5, 3},
        {"flat tangents ease in", ease, 0.25f, 0.15625f},
        {"flat tangents midpoint", ease, 0.5f, 0.5f},
        {"flat tangents ease out", ease, 0.75f, 0.84375f},
        {"tangents are per unit of time", hump, 1, 1},
        {"infinite tangent holds", step, 0.99f, 1},
        {"infinite tangent steps on the key", step, 1, 5},
        {"second segment picks its own keys", three, 2, 0.75f},
        {"first segment of three", three, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, KeysInAnyOrderEvaluateAsSorted) {
    const AnimationCurve sorted = Curve({{0, 0, 0, 0}, {1, 2, 1, 1}, {2, -1, 0, 0}});
    const AnimationCurve shuffled = Curve({{2, -1, 0, 0}, {0, 0, 0, 0}, {1, 2, 1, 1}});
    // The times fall before, on, between and after the keys.
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 1.7f, 2.0f, 3.0f})
        EXPECT_FLOAT_EQ(shuffled.Evaluate(t), sorted.Evaluate(t)) << "t = " << t;
    // The earliest key has value 0 while the first one stored has -1, so this also tells time
    // order from storage order.
    EXPECT_EQ(shuffled.Evaluate(std::nanf("")), 0.0f) << "a NaN time reads the first key";
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesAKeyAtTheSameTime) {
    AnimationCurve c;
    // AddKey returns the index where the key ended up, which is why the key at time 0 also reports
    // 0 and pushes the earlier one along.
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(0, 5), 0);
    EXPECT_EQ(c.AddKey(2, 7), 2);
    // Time 1 is already taken, so the key is overwritten in place, tangents included, and the
    // count stays at 3.
    EXPECT_EQ(c.AddKey(Keyframe{1, 20, 3, 3}), 1);
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[0].time, 0);
    EXPECT_EQ(c.keys[1].value, 20);
    EXPECT_EQ(c.keys[1].inTangent, 3);
    EXPECT_EQ(c.keys[2].time, 2);

    // Keys assigned out of order must be sorted before the insertion point is looked for;
    // otherwise the new key could land between misplaced neighbours.
    AnimationCurve fromData = Curve({{3, 0, 0, 0}, {1, 0, 0, 0}});
    EXPECT_EQ(fromData.AddKey(2, 1), 1);
    EXPECT_EQ(fromData.keys[0].time, 1);
    EXPECT_EQ(fromData.keys[2].time, 3);
}

// Builds a curve the way the data loader does: only through the reflected descriptions.
TEST(AnimationCurve, ACurveFilledThroughItsReflectedFieldsEvaluates) {
    const TypeInfo* curveType = Types::Find("AnimationCurve");
    ASSERT_NE(curveType, nullptr);
    const FieldInfo* keysField = curveType->FindField("keys");
    ASSERT_NE(keysField, nullptr);
    ASSERT_EQ(keysField->kind, FieldKind::List);
    ASSERT_EQ(keysField->element->kind, FieldKind::Struct);
    const TypeInfo* keyType = keysField->element->structType();
    ASSERT_EQ(keyType, Types::Find("Keyframe"));
    for (const char* name : {"time", "value", "inTangent", "outTangent"}) {
        const FieldInfo* f = keyType->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->kind, FieldKind::Float) << name;
    }

    struct Row {
        float time, value, inTangent, outTangent;
    };
    // The rows are stored latest first, so the curve gives the right values only if Evaluate sorts
    // out the order itself.
    const Row rows[] = {{1, 0, -1, 0}, {0, 1, -1, -1}};  // falling damage over closeness
    AnimationCurve curve;
    void* keys = keysField->address(&curve);
    // The list has to be sized before listAt can give the address of an element, and those
    // addresses must not be kept across another resize.
    keysField->listResize(keys, std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        void* key = keysField->listAt(keys, i);
        const float values[] = {rows[i].time, rows[i].value, rows[i].inTangent, rows[i].outTangent};
        const char* names[] = {"time", "value", "inTangent", "outTangent"};
        // Writing through a float pointer is valid because the loop above asserted that each of
        // these four fields is of kind Float.
        for (int f = 0; f < 4; ++f)
            *static_cast<float*>(keyType->FindField(names[f])->address(key)) = values[f];
    }
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
}

}  // namespace
