// The float trigonometry of the whole program (ours, glm's and Bullet's calls alike): sinf,
// cosf, sincosf, tanf, asinf, acosf, atanf and atan2f, defined here so that they replace the C
// library's. The C libraries of the desktop (glibc) and of the browser build (Emscripten's
// musl) round these differently in a few calls in a hundred, and one such difference is
// enough for a seeded run to take another path. These are computed in double precision with
// plain arithmetic and sqrt only, which every platform rounds the same way, so a seed plays
// the same game everywhere; the results are within one unit in the last place of a float (and
// almost always the correctly rounded float).
//
// The float exponentials, logarithms and powers, sqrtf and fmodf already agree bit for bit
// between the two libraries and are left to them.
// The C library's own declarations are left out (they differ between libraries in their
// noexcept markings); the few helpers come from the compiler.
#include <limits>

// No fused multiply-adds: they would round differently wherever the hardware offers them.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace {

double Fabs(double x) {
    return __builtin_fabs(x);
}
double Sqrt(double x) {
    return __builtin_sqrt(x);
}
double CopySign(double x, double sign) {
    return __builtin_copysign(x, sign);
}
bool SignBit(double x) {
    return __builtin_signbit(x);
}
bool IsNan(double x) {
    return __builtin_isnan(x);
}
bool IsInf(double x) {
    return __builtin_isinf(x);
}

constexpr double Pi = 3.141592653589793238462643383279502884;
constexpr double HalfPi = Pi / 2;
// pi/2 in two parts: the first holds 33 bits, so that n * part is exact for the quadrant counts
// of every argument reduced this way (|n| below 2^20).
constexpr double HalfPiHigh = 1.57079632673412561417e+00;
constexpr double HalfPiLow = 6.07710050650619224932e-11;  // pi/2 - HalfPiHigh
constexpr double LargestReduced = 1.0e6;  // radians; beyond, arguments are first taken mod 2 pi

// sin and cos of r, |r| <= pi/4, by their Taylor series (the first term left out is below
// 1e-19 there).
double SinKernel(double r) {
    const double z = r * r;
    if (z == 0) return r;                // keeps the sign of a zero
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = p * z - 1.0 / 1307674368000.0;   // 1/15!
    p = p * z + 1.0 / 6227020800.0;      // 1/13!
    p = p * z - 1.0 / 39916800.0;        // 1/11!
    p = p * z + 1.0 / 362880.0;          // 1/9!
    p = p * z - 1.0 / 5040.0;            // 1/7!
    p = p * z + 1.0 / 120.0;             // 1/5!
    p = p * z - 1.0 / 6.0;               // 1/3!
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    double p = 1.0 / 6402373705728000.0;  // 1/18!
    p = p * z - 1.0 / 20922789888000.0;   // 1/16!
    p = p * z + 1.0 / 87178291200.0;      // 1/14!
    p = p * z - 1.0 / 479001600.0;        // 1/12!
    p = p * z + 1.0 / 3628800.0;          // 1/10!
    p = p * z - 1.0 / 40320.0;            // 1/8!
    p = p * z + 1.0 / 720.0;              // 1/6!
    p = p * z - 1.0 / 24.0;               // 1/4!
    p = p * z + 1.0 / 2.0;                // 1/2!
    return 1.0 - z * p;
}

// x = n * pi/2 + r with |r| <= pi/4 (a little more for huge x); gives r and n mod 4.
double Reduce(double x, int& quadrant) {
    quadrant = 0;
    if (Fabs(x) <= Pi / 4) return x;  // as it is, which also keeps the sign of a zero
    if (Fabs(x) > LargestReduced) x = __builtin_fmod(x, 2 * Pi);  // exact, so the same everywhere
    const double n = __builtin_nearbyint(x * (1 / HalfPi));
    quadrant = static_cast<int>(static_cast<long long>(n) & 3);
    return (x - n * HalfPiHigh) - n * HalfPiLow;
}

void SinCos(float x, double& s, double& c) {
    if (!__builtin_isfinite(x)) {
        s = c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    const double sr = SinKernel(r), cr = CosKernel(r);
    switch (quadrant) {
        case 0:
            s = sr, c = cr;
            break;
        case 1:
            s = cr, c = -sr;
            break;
        case 2:
            s = -sr, c = -cr;
            break;
        default:
            s = -cr, c = sr;
            break;
    }
}

// atan of t >= 0 in double precision.
double AtanNonNegative(double t) {
    if (IsInf(t)) return HalfPi;
    bool inverted = false;
    if (t > 1) {
        t = 1 / t;
        inverted = true;
    }
    // atan t = pi/6 + atan((t sqrt3 - 1) / (sqrt3 + t)) brings t into |u| <= 2 - sqrt3.
    const double sqrt3 = Sqrt(3.0);
    double offset = 0;
    if (t > 2 - sqrt3) {
        t = (t * sqrt3 - 1) / (sqrt3 + t);
        offset = Pi / 6;
    }
    const double z = t * t;
    double p = 0;
    for (int k = 15; k >= 1; --k) p = (k % 2 ? -1.0 : 1.0) / (2 * k + 1) + p * z;
    const double a = offset + (t + t * z * p);
    return inverted ? HalfPi - a : a;
}

double Atan2(double y, double x) {
    if (IsNan(x) || IsNan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (y == 0) {
        if (SignBit(x)) return CopySign(Pi, y);
        return y;  // keeps the sign of a zero
    }
    if (x == 0) return CopySign(HalfPi, y);
    if (IsInf(x) && IsInf(y)) return CopySign(SignBit(x) ? 3 * Pi / 4 : Pi / 4, y);
    if (IsInf(x)) return SignBit(x) ? CopySign(Pi, y) : CopySign(0.0, y);
    if (IsInf(y)) return CopySign(HalfPi, y);
    const double a = AtanNonNegative(Fabs(y / x));
    return CopySign(SignBit(x) ? Pi - a : a, y);
}

}  // namespace

extern "C" {

float sinf(float x) {
    double s = 0, c = 0;
    SinCos(x, s, c);
    return static_cast<float>(s);
}

float cosf(float x) {
    double s = 0, c = 0;
    SinCos(x, s, c);
    return static_cast<float>(c);
}

void sincosf(float x, float* sine, float* cosine) {
    double s = 0, c = 0;
    SinCos(x, s, c);
    *sine = static_cast<float>(s);
    *cosine = static_cast<float>(c);
}

float tanf(float x) {
    double s = 0, c = 0;
    SinCos(x, s, c);
    return static_cast<float>(s / c);
}

float atanf(float x) {
    if (IsNan(x)) return x;
    return static_cast<float>(CopySign(AtanNonNegative(Fabs(double(x))), double(x)));
}

float atan2f(float y, float x) {
    return static_cast<float>(Atan2(y, x));
}

float asinf(float x) {
    if (!(Fabs(x) <= 1)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(Atan2(d, Sqrt((1 - d) * (1 + d))));
}

float acosf(float x) {
    if (!(Fabs(x) <= 1)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(Atan2(Sqrt((1 - d) * (1 + d)), d));
}

}  // extern "C"
