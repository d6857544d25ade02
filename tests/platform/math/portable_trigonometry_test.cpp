// The program's own float trigonometry (src/platform/math/PortableTrigonometry.cpp): within a
// unit in the last place of the exact value, right at the special values, and the same bits
// on every platform (this test runs natively and in wasm against one fingerprint).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Called through pointers, so that no compiler answers a call with a constant it worked out
// itself instead of calling the function under test.
float (*volatile Sin)(float) = sinf;
float (*volatile Cos)(float) = cosf;
float (*volatile Tan)(float) = tanf;
float (*volatile Asin)(float) = asinf;
float (*volatile Acos)(float) = acosf;
float (*volatile Atan)(float) = atanf;
float (*volatile Atan2)(float, float) = atan2f;
void (*volatile SinCos)(float, float*, float*) = sincosf;

constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Copies the representation, which tells -0 from 0 where comparing the floats would call them
// equal.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Floats between a and b, counted through zero.
std::int64_t UlpDistance(float a, float b) {
    // Without the sign bit, the bits of a float grow with its magnitude, so negating them for
    // negative values puts neighbouring floats one apart. Both zeros map to 0, and the smallest
    // positive and negative values are therefore 2 apart.
    auto ordered = [](float f) {
        std::int64_t bits = Bits(f) & 0x7fffffff;
        return std::signbit(f) ? -bits : bits;
    };
    std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// Arguments spread over the range the game uses, and out to where the reduction changes.
std::vector<float> Arguments(float span, int count) {
    std::vector<float> xs;
    // A fixed start and an integer recurrence give the same arguments on each platform, which the
    // shared fingerprint depends on. The unsigned arithmetic wraps at 2^32 by definition.
    std::uint32_t state = 20240611;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // Read as signed and divided by 2^31, the state lies from -1 up to 1, then is stretched by
        // span: a state of 2^30 with a span of 10 gives 5.
        xs.push_back(static_cast<float>(static_cast<std::int32_t>(state) / 2147483648.0 * span));
    }
    return xs;
}

TEST(PortableTrigonometryTest, EachFunctionIsWithinOneUlpOfTheExactValue) {
    struct Case {
        const char* name;
        float span;
        float (*ours)(float);
        double (*exact)(double);
        float scale;  // of the argument
    };
    // The far rows reach a million, where subtracting multiples of pi loses precision first. For
    // asin and acos the span is 1, which keeps the arguments inside their domain.
    const Case cases[] = {
        {"sin", 10, [](float x) { return Sin(x); }, [](double x) { return std::sin(x); }, 1},
        {"sin far", 1e6f, [](float x) { return Sin(x); }, [](double x) { return std::sin(x); }, 1},
        {"cos", 10, [](float x) { return Cos(x); }, [](double x) { return std::cos(x); }, 1},
        {"cos far", 1e6f, [](float x) { return Cos(x); }, [](double x) { return std::cos(x); }, 1},
        {"tan", 10, [](float x) { return Tan(x); }, [](double x) { return std::tan(x); }, 1},
        {"asin", 1, [](float x) { return Asin(x); }, [](double x) { return std::asin(x); }, 1},
        {"acos", 1, [](float x) { return Acos(x); }, [](double x) { return std::acos(x); }, 1},
        {"atan", 100, [](float x) { return Atan(x); }, [](double x) { return std::atan(x); }, 1},
    };
    for (const Case& c : cases) {
        int worst = 0;
        for (float x : Arguments(c.span, 200000)) {
            const float ours = c.ours(x);
            // The reference is computed in double and rounded once to float, so its own error is
            // tiny beside the one unit allowed.
            const float exact = static_cast<float>(c.exact(x));
            const auto d = UlpDistance(ours, exact);
            if (d > worst) worst = static_cast<int>(d);
            // Stops at the first bad argument, so a broken function reports one example and not
            // thousands.
            if (d > 1) {
                ADD_FAILURE() << c.name << "(" << x << ") = " << ours << ", exact " << exact;
                break;
            }
        }
        EXPECT_LE(worst, 1) << c.name;
    }
    // Both loops walk the same 300 values, which gives 90000 pairs over all four quadrants,
    // including each value paired with itself.
    for (float y : Arguments(50, 300))
        for (float x : Arguments(50, 300))
            ASSERT_LE(
                UlpDistance(Atan2(y, x), static_cast<float>(std::atan2(double(y), double(x)))), 1)
                << "atan2(" << y << ", " << x << ")";
}

TEST(PortableTrigonometryTest, SpecialValuesAreTheOnesTheCStandardGives) {
    const float pi = static_cast<float>(M_PI), halfPi = static_cast<float>(M_PI / 2);
    struct Exact {
        const char* what;
        float got;
        float want;
    };
    // The sign of a zero matters: for atan2 with x = -0, a y of +0 gives pi and a y of -0 gives
    // -pi, the two sides of the cut along the negative x axis.
    const Exact exact[] = {
        {"sin 0", Sin(0), 0},
        {"sin -0", Sin(-0.0f), -0.0f},
        {"cos 0", Cos(0), 1},
        {"cos -0", Cos(-0.0f), 1},
        {"tan -0", Tan(-0.0f), -0.0f},
        {"asin 1", Asin(1), halfPi},
        {"asin -1", Asin(-1), -halfPi},
        {"asin -0", Asin(-0.0f), -0.0f},
        {"acos 1", Acos(1), 0},
        {"acos -1", Acos(-1), pi},
        {"acos 0", Acos(0), halfPi},
        {"atan inf", Atan(Inf), halfPi},
        {"atan -inf", Atan(-Inf), -halfPi},
        {"atan -0", Atan(-0.0f), -0.0f},
        {"atan2 +0 +0", Atan2(0.0f, 0.0f), 0.0f},
        {"atan2 -0 +0", Atan2(-0.0f, 0.0f), -0.0f},
        {"atan2 +0 -0", Atan2(0.0f, -0.0f), pi},
        {"atan2 -0 -0", Atan2(-0.0f, -0.0f), -pi},
        {"atan2 +0 -1", Atan2(0.0f, -1), pi},
        {"atan2 1 0", Atan2(1, 0), halfPi},
        {"atan2 -1 0", Atan2(-1, 0), -halfPi},
        {"atan2 1 inf", Atan2(1, Inf), 0},
        {"atan2 -1 inf", Atan2(-1, Inf), -0.0f},
        {"atan2 1 -inf", Atan2(1, -Inf), pi},
        {"atan2 inf 1", Atan2(Inf, 1), halfPi},
        {"atan2 inf inf", Atan2(Inf, Inf), static_cast<float>(M_PI / 4)},
        {"atan2 -inf -inf", Atan2(-Inf, -Inf), static_cast<float>(-3 * M_PI / 4)},
        {"atan2 1 1", Atan2(1, 1), static_cast<float>(M_PI / 4)},
    };
    // Compared as bits, so a zero with the wrong sign or a result one unit off fails; here the
    // one-unit allowance does not apply.
    for (const Exact& e : exact) EXPECT_EQ(Bits(e.got), Bits(e.want)) << e.what << ": " << e.got;

    const float notANumber[] = {Sin(Inf),      Sin(-Inf), Sin(NaN),      Cos(Inf),
                                Cos(NaN),      Tan(Inf),  Asin(1.5f),    Asin(-2),
                                Acos(1.0001f), Atan(NaN), Atan2(NaN, 1), Atan2(1, NaN)};
    // NaN never equals itself and has many bit patterns, so it can only be tested for, not
    // compared.
    for (float f : notANumber) EXPECT_TRUE(std::isnan(f));
}

TEST(PortableTrigonometryTest, SinCosGivesWhatSinAndCosGive) {
    // Both results must match the separate calls bit for bit, so code may switch between them
    // without changing its outcome.
    for (float x : Arguments(1e4f, 20000)) {
        float s = 0, c = 0;
        SinCos(x, &s, &c);
        ASSERT_EQ(Bits(s), Bits(Sin(x))) << x;
        ASSERT_EQ(Bits(c), Bits(Cos(x))) << x;
    }
}

// The fingerprint of many results; a platform whose arithmetic rounded differently, or that
// let its own C library's functions in, would give another.
TEST(PortableTrigonometryTest, EveryPlatformGivesTheSameBits) {
    std::uint64_t hash = 14695981039346656037ull;
    // Each result is folded in by xor and a wrapping multiplication, so the hash depends on the
    // order of the calls as well as on their values. Reordering the lines below or changing the
    // argument counts changes the expected constant.
    auto mix = [&hash](float f) { hash = (hash ^ Bits(f)) * 1099511628211ull; };
    for (float x : Arguments(1e3f, 20000)) {
        mix(Sin(x));
        mix(Cos(x));
        mix(Tan(x));
        mix(Atan(x));
        // Dividing by the span brings the argument back to between -1 and 1, the domain of asin
        // and acos.
        mix(Asin(x / 1e3f));
        mix(Acos(x / 1e3f));
        mix(Atan2(x, 1e3f - x));
    }
    // No accuracy is claimed for arguments this large; they only have to give the same bits
    // everywhere.
    for (float x : Arguments(1e30f, 200)) mix(Sin(x));  // beyond the careful reduction
    // On failure the hash is printed in hexadecimal, the form the constant is written in.
    EXPECT_EQ(hash, 0xb898963a435d6e0eull) << std::hex << hash;
}

}  // namespace
