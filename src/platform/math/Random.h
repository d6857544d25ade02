#pragma once
// The process-wide seeded random source. Everything in the game that needs chance draws from
// here, so one seed gives one run.
//
// The generator is xoshiro256** seeded through splitmix64, and every conversion to ints and
// floats is done here with integer arithmetic and correctly rounded float operations, so a
// seed gives the same sequence on every platform and compiler. Geometric draws use only
// + - * / and sqrt (no trigonometry, whose last bits differ between maths libraries).
//
// Ranges:
// - Range(int min, int max): min inclusive, max EXCLUSIVE; min when max <= min.
// - Range(float min, float max): both ends INCLUSIVE (either order).
// - Value(): 0 and 1 both INCLUSIVE, in steps of 2^-24.
//
// Until InitState is called the source runs from DefaultSeed. Main thread only.
#include <array>
#include <cstdint>

#include "platform/math/Vector.h"

namespace engine {

// A snapshot of the generator, for saving and restoring a sequence.
struct RandomState {
    std::array<std::uint64_t, 4> s{};
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

class Random {
public:
    static constexpr std::uint64_t DefaultSeed = 0x48495645u;

    static void InitState(std::uint64_t seed);
    static RandomState State();
    static void SetState(const RandomState& state);

    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
    // Uniform over the ball and the disc of radius 1 (the boundary included).
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    // Uniform over the sphere's surface; always unit length.
    static Vector3 OnUnitSphere();
    // Uniform over all rotations; always a unit quaternion.
    static Quaternion RotationUniform();

    // Within a scope every draw comes from a second stream, seeded by InitState from the same
    // seed: effects that change nothing in the game (which piece of a body comes off, a
    // decal's size) stay repeatable without shifting the game's own sequence, so a run plays
    // the same with or without them. Scopes nest.
    class EffectScope {
    public:
        EffectScope();
        ~EffectScope();
        EffectScope(const EffectScope&) = delete;
        EffectScope& operator=(const EffectScope&) = delete;
    };

    Random() = delete;
};

}  // namespace engine
