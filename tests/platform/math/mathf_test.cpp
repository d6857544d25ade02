/*
 * Fixes the numerical behaviour of the scalar, vector and rotation helpers, with angles in degrees
 * and a left-handed frame in which y is up and z is forward. Tables pair inputs with hand-worked
 * results, while the smoothing and rotation tests also check properties over many frames or many
 * generated inputs. Results that go through rounding are compared within a tolerance; exact
 * comparison is kept for cases where a helper must return an input untouched, snap to a fixed
 * value or take a yes-or-no decision.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Random.h"

using namespace engine;
using namespace engine::Mathf;

namespace {

// The tolerance is absolute and applies to each component on its own, which suits the unit-sized
// vectors used here.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f,
                const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Two quaternions that describe the same rotation may differ in sign.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected,
                        const std::string& what = "") {
    // Comparing the angle between the two, in degrees, accepts q and -q alike, which a comparison
    // by component would not.
    EXPECT_LT(Angle(actual, expected), 0.01f) << what;
}

// The call is made while the table is being built, so a row holds a finished result and the loop
// only compares.
struct ScalarCase {
    const char* what;
    float actual;
    float expected;
};

}  // namespace

TEST(Mathf, ScalarHelpersGiveTheirDocumentedResults) {
    // Angle differences lie above -180 and up to 180, so a half turn is +180 in both directions.
    // MoveTowardsAngle does not wrap its result: from 350 towards 20 the way is +30, and a step of
    // 15 gives 365. When the step covers the whole way it returns the target as passed in, 10 and
    // not 370. An empty InverseLerp range gives 0 instead of dividing 0 by 0.
    const ScalarCase cases[] = {
        {"Clamp below", Clamp(-1.0f, 0.0f, 2.0f), 0.0f},
        {"Clamp above", Clamp(3.0f, 0.0f, 2.0f), 2.0f},
        {"Clamp01 inside", Clamp01(0.25f), 0.25f},
        {"Lerp clamps t above", Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"Lerp clamps t below", Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {"Lerp halfway", Lerp(2.0f, 4.0f, 0.5f), 3.0f},
        {"LerpUnclamped extrapolates", LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp inside", InverseLerp(2.0f, 4.0f, 3.0f), 0.5f},
        {"InverseLerp clamps", InverseLerp(2.0f, 4.0f, 9.0f), 1.0f},
        {"InverseLerp reversed", InverseLerp(4.0f, 2.0f, 3.5f), 0.25f},
        {"InverseLerp of an empty range", InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"MoveTowards steps", MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards steps down", MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"MoveTowards lands", MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"MoveTowards negative moves away", MoveTowards(0.0f, 10.0f, -1.0f), -1.0f},
        {"Repeat negative", Repeat(-30.0f, 360.0f), 330.0f},
        {"DeltaAngle across zero", DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards", DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn", DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle half turn the other way", DeltaAngle(180.0f, 0.0f), 180.0f},
        {"DeltaAngle many turns", DeltaAngle(0.0f, 725.0f), 5.0f},
        {"MoveTowardsAngle short way", MoveTowardsAngle(350.0f, 20.0f, 15.0f), 365.0f},
        {"MoveTowardsAngle lands on target", MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
}

TEST(Mathf, RoundHalfToEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // The rows next to a half use the neighbouring floats, where adding 0.5 and taking the floor
    // could round to the wrong side. 8388609 is 2^23 + 1, where floats have no fraction left and
    // adding 0.5 would itself round. Values outside the range of int stop at its limits, and NaN
    // gives 0; a plain cast of either would be undefined.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4999998f, 2},
        {2.5000002f, 3},
        {-0.49999997f, 0},
        {-2.6f, -3},
        {7.0f, 7},
        {8388609.0f, 8388609},
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.value), c.expected) << c.value;
}

TEST(Mathf, ApproximatelyUsesARelativeTolerance) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the operands: at a million a gap of 0.5 passes and 2 does not,
    // while near 1 a gap of 0.00001 is already too much. Zero has no size to scale by, so even
    // 1e-30 counts as different from it.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},    {0.0f, 0.0f, true},
        {1e6f, 1e6f + 0.5f, true},  {1e6f, 1e6f + 2.0f, false}, {0.0f, 1e-30f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(Mathf, SmoothDampConvergesWithoutOvershooting) {
    struct Case {
        float start, target, velocity, smoothTime, deltaTime;
    };
    const Case cases[] = {
        {0, 10, 0, 0.3f, 1.0f / 60}, {5, -5, 0, 1.0f, 1.0f / 30},
        {0, 1, 40, 0.2f, 1.0f / 60},  // already rushing towards the target
        {0, 1, 0, 0.1f, 0.5f},        // a frame much longer than the smoothing time
        {0, 1, 0, 0.0f, 1.0f / 60},   // no smoothing time at all
    };
    for (const auto& c : cases) {
        // SmoothDamp takes velocity by reference and updates it, so the same variable has to be
        // carried from one call to the next.
        float value = c.start, velocity = c.velocity;
        // Multiplying by the direction lets rising and falling cases share the checks: a value of
        // -6 on the way from 5 to -5 gives (-6 + 5) * -1 = 1, an overshoot.
        float direction = c.target > c.start ? 1.0f : -1.0f;
        float previous = value;
        // Runs for ten smoothing times plus a second. The floor of 0.1 still gives the case
        // without a smoothing time two seconds.
        for (float t = 0; t < 10 * std::max(c.smoothTime, 0.1f) + 1; t += c.deltaTime) {
            value = SmoothDamp(value, c.target, velocity, c.smoothTime, c.deltaTime);
            ASSERT_LE((value - c.target) * direction, 1e-6f) << "overshot from " << c.start;
            ASSERT_GE((value - previous) * direction, -1e-6f) << "turned back from " << c.start;
            previous = value;
        }
        EXPECT_NEAR(value, c.target, 1e-3f) << c.start;
        // Arriving is not enough; leftover velocity would push the value off again on a later
        // call.
        EXPECT_NEAR(velocity, 0.0f, 1e-2f) << c.start;
    }
}

// The target is far enough away that the speed limit, not the smoothing, governs the whole run.
TEST(Mathf, SmoothDampKeepsBelowTheMaximumSpeed) {
    float value = 0, velocity = 0;
    const float maxSpeed = 2, dt = 1.0f / 60;
    for (int frame = 1; frame <= 120; ++frame) {
        value = SmoothDamp(value, 100, velocity, 0.5f, dt, maxSpeed);
        // After a given number of frames the value can be no further than full speed from the
        // start would take it: at frame 60 that is 2 * 60 / 60 = 2, with one percent for rounding.
        ASSERT_LE(value, maxSpeed * frame * dt * 1.01f) << frame;
    }
    // The 120 frames last two seconds, so the ceiling is 4 and at least 3.2 must have been
    // covered; without this a function that never moved would pass.
    EXPECT_GT(value, maxSpeed * 2 * 0.8f);  // but it does get going
}

TEST(Mathf, SmoothDampWithNoTimePassingChangesNothing) {
    // The second value starts on the target, where the velocity must be kept as well. Working out
    // a new velocity from the distance moved would divide by the zero time step.
    for (float current : {0.0f, 3.0f}) {
        float velocity = 1.5f;
        EXPECT_EQ(SmoothDamp(current, 3.0f, velocity, 0.3f, 0.0f), current);
        EXPECT_EQ(velocity, 1.5f);
    }
}

TEST(Mathf, VectorMoveTowardsStepsTheGivenLengthAndLandsOnTheTarget) {
    // The way is 5 long, so a step of 1 goes a fifth of it, to (0.6, 0.8).
    ExpectNear(MoveTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), 1.0f), {0.6f, 0.8f, 0});
    // A step equal to the distance returns the target itself, so callers can test for arrival with
    // an exact comparison.
    EXPECT_EQ(MoveTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), 5.0f), Vector3(3, 4, 0));
    // Start and target coincide, so there is no direction to normalise, and the point must come
    // back without a division by zero.
    EXPECT_EQ(MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 0.0f), Vector3(1, 1, 1));
}

TEST(Mathf, SignedAngleFollowsTheLeftHandedFrame) {
    struct Case {
        const char* what;
        Vector3 from, to, axis;
        float expected;
    };
    // The sign comes from the cross product against the axis: forward cross right points up, so
    // that turn is positive about up. For opposite vectors the cross product vanishes and the
    // result is +180. In the nearly parallel row the cosine rounds to 1 in float, so an arccosine
    // would give 0 instead of 0.0057.
    const Case cases[] = {
        {"forward to right about up", Vectors::forward, Vectors::right, Vectors::up, 90},
        {"right to forward about up", Vectors::right, Vectors::forward, Vectors::up, -90},
        {"forward to down about right", Vectors::forward, Vectors::down, Vectors::right, 90},
        {"right to up about forward", Vectors::right, Vectors::up, Vectors::forward, 90},
        {"forward to back", Vectors::forward, Vectors::back, Vectors::up, 180},
        {"lengths do not matter", {0, 0, 5}, {2, 0, 2}, Vectors::up, 45},
        {"a zero vector", Vectors::zero, Vectors::right, Vectors::up, 0},
        {"nearly parallel", {0, 0, 1}, {0.0001f, 0, 1}, Vectors::up, 0.0057296f},
        // Agrees with the rotation helpers: the turns they make have the same sign.
        {"yaw", Vectors::forward, Euler(0, 30, 0) * Vectors::forward, Vectors::up, 30},
        {"pitch", Vectors::forward, Euler(20, 0, 0) * Vectors::forward, Vectors::right, 20},
        {"roll", Vectors::right, Euler(0, 0, 40) * Vectors::right, Vectors::forward, 40},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4f) << c.what;
        // The unsigned angle must be the same size, whatever the axis says about the direction.
        EXPECT_NEAR(Angle(c.from, c.to), std::fabs(c.expected), 1e-4f) << c.what;
    }
}

// The rule under test is that AngleExceedsRight(from, to) equals Angle(from, to) > 90 for each
// pair, zero and tiny vectors included, so that one can replace the other without changing a
// decision.
TEST(Mathf, AngleExceedsRightAgreesWithTheAngleEvenAtTheRightAngleItself) {
    // Where the dot product alone decides, the answer must still be the arctangent's,
    // including right at 90 degrees where rounding could tip either way.
    std::vector<std::pair<Vector3, Vector3>> pairs = {
        {Vectors::forward, Vectors::right},
        {Vectors::forward, Vectors::back},
        {Vectors::forward, Vectors::forward},
        {Vectors::zero, Vectors::back},
        {Vectors::back, Vectors::zero},
        {{0, 0, 3e-8f}, {0, 0, -1}},  // just under the length Angle calls zero
        {{0, 0, 4e-8f}, {0, 0, -1}},  // just over it
        {{1, 0, 1e-7f}, {0, 0, 1}},   // a hair either side of a right angle
        {{1, 0, -1e-7f}, {0, 0, 1}},
        {{1, 1e-3f, -1e-4f}, {0, 0, 1}},
        {{1e20f, 0, -1e16f}, {0, 0, 1e-3f}},
    };
    // Unit directions in the floor's plane one ulp-ish step around each right angle, as an
    // avoidance push meets them, against moves at a spread of lengths and headings.
    for (int k = 0; k < 4; ++k)
        for (int step = -40; step <= 40; ++step) {
            // The four values of k put the heading in the middle of each quadrant, and the step
            // adds a tiny uneven offset so that the components round differently each time.
            const double a = (k + 0.5) * 1.5707963267948966 + step * 1e-8 * (step % 7 + 1);
            const Vector3 away(static_cast<float>(std::cos(a)), 0, static_cast<float>(std::sin(a)));
            for (float length : {1.0f, 0.3f, 7.0f}) {
                // Step 0 is the right angle itself; each further step turns the second vector by
                // 0.00003 radians, about 0.0017 degrees, to one side or the other.
                const double b = a - 1.5707963267948966 + step * 3e-5;
                pairs.push_back({away, Vector3(static_cast<float>(std::cos(b)) * length, 0,
                                               static_cast<float>(std::sin(b)) * length)});
            }
        }
    // The directions come from fixed multiples of i and not from a random generator, so a failing
    // pair turns up again on the next run.
    for (int i = 0; i < 2000; ++i) {  // and any directions at all
        const double a = i * 0.7853981633974483 * 1.0000001, b = i * 2.399963229728653;
        pairs.push_back(
            {Vector3(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(b)),
                     static_cast<float>(std::sin(a))),
             Vector3(static_cast<float>(std::cos(b)), 0.5f, static_cast<float>(std::sin(b + a)))});
    }
    int nearRight = 0;
    for (const auto& [from, to] : pairs) {
        const float angle = Angle(from, to);
        // Counts pairs within a thousandth of a degree of 90. Step 0 alone supplies 4 headings
        // times 3 lengths, 12 pairs, which is what the minimum below relies on.
        if (std::abs(angle - 90) < 1e-3f) ++nearRight;
        // The comparison is strict, so an angle that comes out as exactly 90 does not exceed a
        // right angle.
        EXPECT_EQ(AngleExceedsRight(from, to), angle > 90)
            << from.x << " " << from.y << " " << from.z << " / " << to.x << " " << to.y << " "
            << to.z << ": " << angle;
    }
    EXPECT_GT(nearRight, 10) << "the table must reach the right angle's edge";
}

// A vector within the limit comes back exactly as it was, since rescaling would disturb its last
// bits. (0, 6, 8) is 10 long and is halved to fit 5. Lengths as small as 1e-7 normalise to zero,
// not to an amplified direction.
TEST(Mathf, ClampMagnitudeAndNormalizedKeepShortAndZeroVectors) {
    ExpectNear(ClampMagnitude({0, 6, 8}, 5), {0, 3, 4});
    EXPECT_EQ(ClampMagnitude({0, 3, 0}, 5), Vector3(0, 3, 0));
    ExpectNear(Normalized({0, 0, -4}), Vectors::back);
    EXPECT_EQ(Normalized(Vectors::zero), Vectors::zero);
    EXPECT_EQ(Normalized({1e-7f, 0, 0}), Vectors::zero);
}

TEST(Mathf, LookRotationPointsLocalForwardAlongTheDirection) {
    struct Case {
        const char* what;
        Vector3 forward, up;
        Vector3 expectedUp;  // where the rotation sends local +y
    };
    // The up vector is only a hint: the part of it along forward is removed. For forward (0, 1, 1)
    // and up (0, 1, 0) that leaves (0, 0.5, -0.5), which normalises to the expected 0.7071 pair.
    const Case cases[] = {
        {"straight ahead", Vectors::forward, Vectors::up, Vectors::up},
        {"right", Vectors::right, Vectors::up, Vectors::up},
        {"behind, unnormalised", {0, 0, -3}, Vectors::up, Vectors::up},
        {"tilted up", {0, 1, 1}, Vectors::up, {0, 0.70710678f, -0.70710678f}},
        {"rolled by the up vector", Vectors::forward, Vectors::right, Vectors::right},
        {"an up vector not square to forward", Vectors::forward, {0, 1, 1}, Vectors::up},
    };
    for (const auto& c : cases) {
        Quaternion q = LookRotation(c.forward, c.up);
        // A quaternion that is not of unit length would also scale the vectors it rotates.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f) << c.what;
        ExpectNear(q * Vectors::forward, glm::normalize(c.forward), 1e-5f, c.what);
        ExpectNear(q * Vectors::up, c.expectedUp, 1e-5f, c.what);
    }
    ExpectSameRotation(LookRotation(Vectors::right), Euler(0, 90, 0), "matches a yaw");
    // A zero direction has nothing to look along and gives the identity rotation, not NaN.
    EXPECT_EQ(LookRotation(Vectors::zero), IdentityRotation());
    // Along the up vector there is no "as close to up as possible": it still looks that way.
    ExpectNear(LookRotation(Vectors::up) * Vectors::forward, Vectors::up, 1e-5f, "up");
    // Only forward is checked when it lies along the up vector, because the roll about it is then
    // a free choice.
    ExpectNear(LookRotation({0, -2, 0}) * Vectors::forward, Vectors::down, 1e-5f, "down");
    ExpectNear(LookRotation(Vectors::back, Vectors::forward) * Vectors::forward, Vectors::back,
               1e-5f, "back with forward as up");
}

TEST(Mathf, RotateTowardsTurnsByAtMostTheGivenAngle) {
    Quaternion from = IdentityRotation();
    Quaternion to = Euler(0, 90, 0);
    Quaternion step = RotateTowards(from, to, 10);
    EXPECT_NEAR(Angle(from, step), 10.0f, 1e-3f);
    // The step and the remainder add up to the full 90 degrees, so the result lies on the direct
    // path and not merely 10 degrees away from the start.
    EXPECT_NEAR(Angle(step, to), 80.0f, 1e-3f);
    ExpectSameRotation(step, Euler(0, 10, 0), "turns about the shared axis");

    // Once the allowed angle covers the whole way, the target comes back bit for bit, with no
    // rounding from an interpolation.
    EXPECT_EQ(RotateTowards(from, to, 90), to);
    EXPECT_EQ(RotateTowards(from, to, 500), to);
    // A negative angle leaves the rotation where it is, unlike the scalar MoveTowards, which then
    // moves away.
    EXPECT_EQ(RotateTowards(from, to, -5), from);

    // The short way round, even when the target quaternion has the opposite sign.
    Quaternion negated = -Euler(0, -30, 0);
    // The negated quaternion is the same turn of -30 degrees, but blending towards it without
    // flipping its sign would go the long way round, through 330 degrees.
    ExpectSameRotation(RotateTowards(from, negated, 10), Euler(0, -10, 0), "short way");

    Quaternion halfTurn = Euler(0, 180, 0);
    // At a half turn both ways round are equally short, so only the 45 and 135 degree distances
    // are checked, not the side taken.
    Quaternion partway = RotateTowards(from, halfTurn, 45);
    EXPECT_NEAR(Angle(from, partway), 45.0f, 1e-3f);
    EXPECT_NEAR(Angle(partway, halfTurn), 135.0f, 1e-3f);
}

TEST(Mathf, EulerRotatesRollThenPitchThenYaw) {
    struct Case {
        const char* what;
        Vector3 degrees;
        Vector3 vector, expected;
    };
    // The rows with two angles tell the orders apart. With pitch and yaw at 90, forward is first
    // pitched down and the yaw leaves it there; yaw first would turn it right, where the pitch
    // could not move it.
    const Case cases[] = {
        {"yaw turns forward to right", {0, 90, 0}, Vectors::forward, Vectors::right},
        {"pitch turns forward down", {90, 0, 0}, Vectors::forward, Vectors::down},
        {"roll turns right up", {0, 0, 90}, Vectors::right, Vectors::up},
        {"pitch before yaw", {90, 90, 0}, Vectors::forward, Vectors::down},
        {"roll before yaw", {0, 90, 90}, Vectors::up, Vectors::forward},
        {"roll before pitch", {90, 0, 90}, Vectors::up, Vectors::left},
    };
    for (const auto& c : cases) ExpectNear(Euler(c.degrees) * c.vector, c.expected, 1e-5f, c.what);
}

TEST(Mathf, EulerAnglesRecoverTheAnglesInZeroTo360) {
    struct Case {
        Vector3 degrees, expected;
    };
    // The pitches stay short of 90 degrees either way, because past that the same rotation is
    // described by another set of angles and the numbers would not match. Negative angles come
    // back with 360 added, so -45 reads as 315.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{80, 200, 300}, {80, 200, 300}},
        {{0, 370, 0}, {0, 10, 0}},
        {{-45, 90, 180}, {315, 90, 180}},
    };
    for (const auto& c : cases) {
        Vector3 angles = EulerAngles(Euler(c.degrees));
        // Compared through DeltaAngle, so that a result just under 360 still counts as close to 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(std::fabs(DeltaAngle(angles[i], c.expected[i])), 0.0f, 1e-3f)
                << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z;
        // The upper end is excluded, which needs care in float: adding 360 to a tiny negative
        // angle rounds to exactly 360.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
    }
}

TEST(Mathf, EulerAnglesRebuildTheSameRotation) {
    // At a pitch of 90 or -90 yaw and roll turn about the same axis, so the angles are not unique
    // and only the rebuilt rotation can be compared.
    std::vector<Quaternion> rotations = {Euler(90, 30, 40), Euler(-90, 10, 70), Euler(89.99f, 5, 6),
                                         Euler(0, 180, 180)};
    // The fixed seed gives the same 200 rotations on each run.
    Random::InitState(5);
    for (int i = 0; i < 200; ++i) rotations.push_back(Random::RotationUniform());
    for (const auto& q : rotations) ExpectSameRotation(Euler(EulerAngles(q)), q);
}
