#include "platform/math/Random.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// splitmix64 never yields four zero words in a row, so every seed gives a usable state.
constexpr RandomState StateFromSeed(std::uint64_t seed) {
    RandomState state;
    for (auto& word : state.s) word = SplitMix64(seed);
    return state;
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr std::uint64_t EffectSeedMix = 0x6566666563747321ull;

constinit RandomState g_state = StateFromSeed(Random::DefaultSeed);
constinit RandomState g_effectState = StateFromSeed(Random::DefaultSeed ^ EffectSeedMix);
constinit int g_effectDepth = 0;

std::uint64_t Next() {
    auto& s = g_state.s;
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

std::uint32_t Next32() {
    return static_cast<std::uint32_t>(Next() >> 32);
}

// A uniform integer in [0, range) with no modulo bias (Lemire's multiply and reject).
std::uint32_t Bounded(std::uint32_t range) {
    std::uint64_t m = static_cast<std::uint64_t>(Next32()) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next32()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

constexpr std::uint32_t ValueSteps = 1u << 24;

// A uniform float in [-1, 1], both ends included; exact in float.
float Signed() {
    return Random::Value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    // Inside a scope the streams are swapped; the game's stays the game's.
    (g_effectDepth ? g_effectState : g_state) = StateFromSeed(seed);
    (g_effectDepth ? g_state : g_effectState) = StateFromSeed(seed ^ EffectSeedMix);
}

Random::EffectScope::EffectScope() {
    if (g_effectDepth++ == 0) std::swap(g_state, g_effectState);
}

Random::EffectScope::~EffectScope() {
    if (--g_effectDepth == 0) std::swap(g_state, g_effectState);
}

RandomState Random::State() {
    return g_state;
}

void Random::SetState(const RandomState& state) {
    // An all-zero state would only ever produce zeros; treat it as a fresh default seed.
    bool zero = true;
    for (auto word : state.s) zero = zero && word == 0;
    g_state = zero ? StateFromSeed(DefaultSeed) : state;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Bounded(range));
}

float Random::Value() {
    // ValueSteps + 1 outcomes so that 1 itself is drawn as often as any other step.
    return static_cast<float>(Bounded(ValueSteps + 1)) / static_cast<float>(ValueSteps);
}

float Random::Range(float min, float max) {
    float t = Value();
    // In double the span and the sum are exact for nearly all pairs and cannot overflow.
    auto result = static_cast<float>(static_cast<double>(min) +
                                     (static_cast<double>(max) - static_cast<double>(min)) * t);
    float low = min, high = max;
    if (low > high) std::swap(low, high);
    if (result < low) return low;
    if (result > high) return high;
    return result;
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Signed(), Signed(), Signed());
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Signed(), Signed());
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p(Signed(), Signed(), Signed());
        float squared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points very near the centre are dropped: their direction is mostly rounding.
        if (squared <= 1.0f && squared > 1e-4f) return p / std::sqrt(squared);
    }
}

Quaternion Random::RotationUniform() {
    // Directions of points in the 4D ball are uniform on the unit quaternions, which cover
    // every rotation equally (each twice).
    for (;;) {
        float w = Signed(), x = Signed(), y = Signed(), z = Signed();
        float squared = w * w + x * x + y * y + z * z;
        if (squared <= 1.0f && squared > 1e-4f) {
            float length = std::sqrt(squared);
            return Quaternion(w / length, x / length, y / length, z / length);
        }
    }
}

}  // namespace engine
