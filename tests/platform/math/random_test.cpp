/*
 * Pins down the shared random generator: repeatable sequences, exact range ends and an even spread
 * of numbers, points and rotations. The generator has one global state, so each test seeds or sets
 * it before drawing, and the order of draws within a test is part of what it checks. Draws gives a
 * mixed sample for comparing whole sequences, while StateWhoseNextOutputIs works backwards from a
 * wanted output to a state, with InverseOf undoing the multiplications.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

// A mixed run of draws, so that every kind of draw takes part in the comparison.
std::vector<float> Draws(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Value());
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::InsideUnitSphere().x);
        out.push_back(Random::RotationUniform().w);
    }
    return out;
}

// Finds the number that multiplies with `odd` to 1 modulo 2^64, by Newton steps; an even argument
// has no such inverse. The correct low bits grow 3, 6, 12, 24, 48, 96, so five steps cover all 64.
// For 5: 5 * 5 = 25 leaves 1 modulo 8, and the first step gives -115, where 5 * -115 = -575 leaves
// 1 modulo 64.
std::uint64_t InverseOf(std::uint64_t odd) {
    std::uint64_t inverse = odd;  // right in the lowest 3 bits; each step doubles that
    for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
    return inverse;
}

// A generator state whose next raw 64-bit output is exactly `output`, to reach the ends of
// ranges that random draws would hit only once in millions.
RandomState StateWhoseNextOutputIs(std::uint64_t output) {
    std::uint64_t scrambled = output * InverseOf(9);
    // The generator's output is the second state word times 5, rotated left by 7, times 9. The
    // steps are undone in reverse order, hence a rotation right by 7 here. The other three words
    // do not affect the next output.
    std::uint64_t rotated = (scrambled >> 7) | (scrambled << 57);
    return RandomState{{1, rotated * InverseOf(5), 1, 1}};
}

}  // namespace

TEST(Random, OneSeedGivesOneSequence) {
    Random::InitState(42);
    auto first = Draws(50);
    Random::InitState(42);
    EXPECT_EQ(Draws(50), first);
    Random::InitState(43);
    EXPECT_NE(Draws(50), first);
}

TEST(Random, ARestoredStateRepeatsTheDrawsThatFollowed) {
    Random::InitState(7);
    Draws(3);
    RandomState saved = Random::State();
    auto after = Draws(20);
    Random::SetState(saved);
    EXPECT_EQ(Random::State(), saved);
    EXPECT_EQ(Draws(20), after);
}

// Saved runs and replays depend on these exact numbers on every machine.
TEST(Random, TheSequenceOfASeedNeverChanges) {
    Random::InitState(12345);
    const int expected[] = {743, 130, 963, 48, 555, 10};
    // The comparison is exact and the two float draws below continue the same sequence, so an
    // extra draw anywhere before them would shift their values.
    for (int value : expected) EXPECT_EQ(Random::Range(0, 1000), value);
    EXPECT_EQ(Random::Value(), 0.159777284f);
    EXPECT_EQ(Random::Range(-2.0f, 3.0f), -0.520977497f);
}

TEST(Random, IntRangeExcludesItsMaximum) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 10}, {-3, 3}, {5, 6}, {-1000000, -999990}};
    Random::InitState(1);
    for (const auto& c : cases) {
        std::vector<int> hits(c.max - c.min, 0);
        for (int i = 0; i < 2000; ++i) {
            int value = Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++hits[value - c.min];
        }
        // Half of the even share is the least allowed: for 0 to 10 that is 2000 / 10 / 2 = 100
        // hits per value, so a value that comes up far too rarely fails.
        for (int count : hits) EXPECT_GT(count, 2000 / (c.max - c.min) / 2) << c.min;
    }
    // An empty or reversed int range gives back its first argument.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int, so max - min would overflow
        // if computed as one.
        int value = Random::Range(INT_MIN, INT_MAX);
        EXPECT_NE(value, INT_MAX);
    }
}

TEST(Random, TheLargestAndSmallestDrawsReachTheEndsOfEachRange) {
    // Each draw moves the state on, so it is set again before every check.
    Random::SetState(StateWhoseNextOutputIs(~0ull));
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState(StateWhoseNextOutputIs(~0ull));
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), 7.25f);
    Random::SetState(StateWhoseNextOutputIs(~0ull));
    EXPECT_EQ(Random::Range(7.25f, -2.5f), -2.5f);
    Random::SetState(StateWhoseNextOutputIs(~0ull));
    EXPECT_EQ(Random::Range(0, 10), 9);

    // The smallest output that the unbiased bounding does not reject.
    const std::uint64_t lowest = 1ull << 32;
    Random::SetState(StateWhoseNextOutputIs(lowest));
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::SetState(StateWhoseNextOutputIs(lowest));
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), -2.5f);
    Random::SetState(StateWhoseNextOutputIs(lowest));
    EXPECT_EQ(Random::Range(0, 10), 0);
}

TEST(Random, FloatDrawsStayInsideTheirRangeAndSpreadEvenly) {
    struct Case {
        float min, max;
    };
    // Unlike int ranges, float ranges may be given in reverse and can return either end. The sum
    // of the last case outgrows a float, hence the double.
    const Case cases[] = {{0, 1}, {-3, 5}, {5, -3}, {2, 2}, {1e30f, 3e38f}};
    Random::InitState(3);
    for (const auto& c : cases) {
        float low = std::fmin(c.min, c.max), high = std::fmax(c.min, c.max);
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            float value = Random::Range(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            sum += value;
        }
        EXPECT_NEAR(sum / n, (static_cast<double>(low) + high) / 2, (high - low) * 0.01) << c.min;
    }
}

TEST(Random, GeometricDrawsAreUniformOverTheirShapes) {
    Random::InitState(11);
    const int n = 40000;
    int innerBall = 0, innerDisc = 0, sphereCap = 0, rotatedCap = 0;
    Vector3 sphereSum(0);
    for (int i = 0; i < n; ++i) {
        Vector3 inBall = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(inBall), 1.0f + 1e-6f);
        innerBall += glm::length(inBall) < 0.5f;

        Vector2 inDisc = Random::InsideUnitCircle();
        ASSERT_LE(glm::length(inDisc), 1.0f + 1e-6f);
        innerDisc += glm::length(inDisc) < 0.5f;

        Vector3 onSphere = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(onSphere), 1.0f, 1e-6f);
        sphereSum += onSphere;
        sphereCap += onSphere.z > 0.5f;

        Quaternion rotation = Random::RotationUniform();
        ASSERT_NEAR(glm::length(rotation), 1.0f, 1e-6f);
        rotatedCap += (rotation * Vector3(0, 0, 1)).y > 0.5f;
    }
    // Shares of the volume, area and surface: radius 0.5 holds 1/8 of a ball and 1/4 of a
    // disc; the cap above height 0.5 is 1/4 of a sphere.
    EXPECT_NEAR(innerBall / double(n), 0.125, 0.01);
    EXPECT_NEAR(innerDisc / double(n), 0.25, 0.01);
    EXPECT_NEAR(sphereCap / double(n), 0.25, 0.01);
    EXPECT_NEAR(rotatedCap / double(n), 0.25, 0.01);
    // The mean of evenly spread directions tends to zero, which catches a lean to one side that
    // the cap count could miss.
    EXPECT_LT(glm::length(sphereSum / float(n)), 0.02f);
}

TEST(Random, AnEmptyStateFallsBackToTheDefaultSeed) {
    Random::SetState(RandomState{});
    RandomState fallback = Random::State();
    Random::InitState(Random::DefaultSeed);
    EXPECT_EQ(fallback, Random::State());
}
