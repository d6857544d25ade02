#pragma once
// Particles simulated on the CPU: one contiguous array of live particles per system, updated
// every frame (headless runs too, so tests see the same effects as the picture) and written
// into one instance array that the renderer draws in a single instanced call.
//
// Effects never change game state, so a system draws its randomness from its own generator,
// seeded from its object's creation serial: a seeded run stays repeatable and the game's one
// random source sees the same sequence with effects on or off.
#include <cstdint>
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"
#include "platform/graphics/Renderer.h"

namespace engine {

enum class ParticleSpace { Local, World };
// Billboard: square facing the camera. Stretched: lengthened along the velocity (tracers,
// sparks, beams). Flat: lying in the system's xz plane (splashes on the ground).
enum class ParticleRenderMode { Billboard, Stretched, Flat };

struct ParticleBurst {
    HB_REFLECT_STRUCT(ParticleBurst)
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct Particle {
    Vector3 position;    // in the system's simulation space
    Vector3 velocity;    // units per second, same space
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
    float size = 1;      // units, at birth
    float shade = 1;     // 0..1, a per-particle brightness spread
};

// What the renderer draws for one particle, in world space.
struct ParticleInstance {
    Vector3 position;
    float size;
    Vector3 axis;  // stretched: world velocity times the length scale; otherwise zero
    float pad;
    Color color;
};

class ParticleSystem : public Renderer {
    HB_REFLECT(ParticleSystem, Renderer)
public:
    Bounds bounds() const override;

    // Starts the cycle (and the children's) if it is not playing.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out. StopAndClear also removes them.
    void Stop(bool withChildren = true);
    void StopAndClear(bool withChildren = true);
    // Back to time 0 with no particles (children too), then, if asked, playing again.
    void Restart(bool withChildren = true);
    void Clear(bool withChildren = true);
    // N particles at once, playing or not.
    void Emit(int count);
    // Advances the simulation by dt seconds (Update calls it with the frame delta).
    void Simulate(float dt);

    bool isPlaying() const { return _playing || !_particles.empty(); }
    bool isEmitting() const { return _playing; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }

    // Writes the live particles for drawing (cleared first); returns how many.
    std::size_t WriteInstances(std::vector<ParticleInstance>& out) const;

    // Designer fields.
    float duration = 1;  // seconds, one cycle
    bool looping = false;
    bool playOnAwake = true;
    float startLifetimeMin = 0.5f, startLifetimeMax = 1;  // seconds
    float startSpeedMin = 1, startSpeedMax = 3;           // units per second
    float startSizeMin = 0.1f, startSizeMax = 0.2f;       // units
    Color endColor{1, 1, 1, 0};                           // colour at the end of life
    float endSize = 1;                                    // size factor at the end of life
    float gravityModifier = 0;                            // share of the world's gravity
    float drag = 0;                                       // per second
    float rateOverTime = 0;                               // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float coneAngle = 25;   // degrees around +z; 180 for every direction
    float shapeRadius = 0;  // units, births spread in a sphere of this size
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 0.05f;   // stretched: seconds of velocity drawn as the length
    Color emission{0, 0, 0, 1};  // added light: glowing sparks and bolts
    bool additive = false;       // adds its light to the picture (fire, sparks) instead of covering

protected:
    void Awake() override;
    void Update() override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void SpawnOne(const Matrix4& toSpace);
    float Next01();

    std::vector<Particle> _particles;
    float _time = 0;       // seconds into the cycle
    float _emitCarry = 0;  // fraction of a particle owed by the rate
    std::size_t _nextBurst = 0;
    bool _playing = false;
    std::uint64_t _rng = 0;
};

}  // namespace engine

HB_ENUM_NAMES(engine::ParticleSpace, "Local", "World")
HB_ENUM_NAMES(engine::ParticleRenderMode, "Billboard", "Stretched", "Flat")
