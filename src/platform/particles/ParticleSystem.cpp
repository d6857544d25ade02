/*
 * Simulates particles on the CPU and turns them into instance data for drawing. Update passes the
 * frame delta to Simulate, which first ages and moves the live array and then, while playing,
 * spawns from due bursts and the rate. Emit goes through the same SpawnOne, so the particle cap
 * and the effects switch hold on both paths. WriteInstances and bounds only read the array,
 * converting Local positions to world space on the way. Awake seeds the generator that SpawnOne
 * draws from, so it has to run before the first spawn.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/VisualEffects.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER_STRUCT(ParticleBurst)
HB_REGISTER(ParticleSystem)

void ParticleBurst::Reflect(Reflector<ParticleBurst>& r) {
    r.Field(HB_FIELD(time)).Field(HB_FIELD(count));
}

void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
    r.Field(HB_FIELD(duration))
        .Field(HB_FIELD(looping))
        .Field(HB_FIELD(playOnAwake))
        .Field(HB_FIELD(startLifetimeMin))
        .Field(HB_FIELD(startLifetimeMax))
        .Field(HB_FIELD(startSpeedMin))
        .Field(HB_FIELD(startSpeedMax))
        .Field(HB_FIELD(startSizeMin))
        .Field(HB_FIELD(startSizeMax))
        .Field(HB_FIELD(endColor))
        .Field(HB_FIELD(endSize))
        .Field(HB_FIELD(gravityModifier))
        .Field(HB_FIELD(drag))
        .Field(HB_FIELD(rateOverTime))
        .Field(HB_FIELD(bursts))
        .Field(HB_FIELD(maxParticles))
        .Field(HB_FIELD(coneAngle))
        .Field(HB_FIELD(shapeRadius))
        .Field(HB_FIELD(simulationSpace))
        .Field(HB_FIELD(renderMode))
        .Field(HB_FIELD(lengthScale))
        .Field(HB_FIELD(emission))
        .Field(HB_FIELD(additive));
}

void ParticleSystem::Awake() {
    // Next01 can never leave a zero state, so a constant is mixed with the object's id as the
    // seed. Systems on the same object start from the same sequence.
    _rng = 0x9E3779B97F4A7C15ull ^ (gameObject().instanceId() * 0xD1B54A32D192ED03ull);
    if (playOnAwake) _playing = true;
}

void ParticleSystem::Update() {
    // Switched off in the middle of a burst: what is in the air goes at once.
    if (!VisualEffects::Enabled() && !_particles.empty()) _particles.clear();
    Simulate(Time::deltaTime());
}

float ParticleSystem::Next01() {
    // xorshift64*: cheap, and private to this system.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    // The top 24 bits of the product over 2^24 fit a float exactly, so the result runs from 0 up
    // to but not including 1.
    return static_cast<float>((_rng * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The lookup has to yield this system too, because f is not called on it separately here.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Only a one-shot cycle that has run out is rewound; one stopped at 0.4 of 1 second
        // resumes from 0.4.
        if (!p._playing && p._time >= p.duration && !p.looping) {
            p._time = 0;
            p._nextBurst = 0;
        }
        p._playing = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p._playing = false; });
}

void ParticleSystem::StopAndClear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p._playing = false;
        p._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

void ParticleSystem::Restart(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p._particles.clear();
        p._time = 0;
        // A leftover fraction would make the first rate-driven particle come early.
        p._emitCarry = 0;
        p._nextBurst = 0;
        p._playing = true;
    });
}

void ParticleSystem::Emit(int count) {
    Matrix4 toSpace =
        simulationSpace == ParticleSpace::World ? transform().localToWorldMatrix() : Matrix4(1.0f);
    for (int i = 0; i < count; ++i) SpawnOne(toSpace);
}

void ParticleSystem::SpawnOne(const Matrix4& toSpace) {
    if (!VisualEffects::Enabled()) return;
    // Spawns over the cap are dropped, not queued for later.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    // A direction inside the cone around +z, uniform over the cap's area.
    float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps in z cut equal areas from a sphere, so a linear draw is uniform. At 25 degrees
    // cosMax is about 0.906, and a draw of 0.5 gives z of about 0.953.
    float z = 1 - Next01() * (1 - cosMax);
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    float a = Next01() * 2 * Mathf::PI;
    Vector3 dir(ring * std::cos(a), ring * std::sin(a), z);
    Vector3 offset(0);
    // The cube root evens out density by volume: a draw of 0.125 lands at half the radius, which
    // encloses an eighth of the sphere. The offset shares dir with the velocity, so particles
    // start out moving away from the centre.
    if (shapeRadius > 0) offset = dir * (shapeRadius * std::cbrt(Next01()));
    float speed = Mathf::Lerp(startSpeedMin, startSpeedMax, Next01());
    p.position = Vector3(toSpace * Vector4(offset, 1));
    p.velocity = glm::mat3(toSpace) * (dir * speed);
    if (simulationSpace == ParticleSpace::World) {
        float l = glm::length(glm::mat3(toSpace) * dir);
        if (l > 0) p.velocity *= 1 / l;  // the object's scale sizes the shape, not the speed
    }
    // The floor keeps the division by lifetime in WriteInstances finite.
    p.lifetime = std::max(1e-3f, Mathf::Lerp(startLifetimeMin, startLifetimeMax, Next01()));
    p.size = Mathf::Lerp(startSizeMin, startSizeMax, Next01());
    p.shade = 0.8f + 0.2f * Next01();
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move; the dead are swapped out, so the array stays packed.
    Vector3 g = Physics::gravity() * gravityModifier * dt;
    if (simulationSpace == ParticleSpace::Local) g = transform().InverseTransformDirection(g);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the clamp at 0 stops a long step from reversing
    // it.
    float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    std::size_t n = _particles.size();
    Particle* ps = _particles.data();
    for (std::size_t i = 0; i < n;) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, so the particle moved into this slot is still aged in this
            // step. Array order is therefore not birth order.
            p = ps[--n];
            continue;
        }
        p.velocity = (p.velocity + g) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    _particles.resize(n);

    // Returning only here lets live particles finish their flight after Stop.
    if (!_playing) return;
    Matrix4 toSpace =
        simulationSpace == ParticleSpace::World ? transform().localToWorldMatrix() : Matrix4(1.0f);
    float from = _time, to = _time + dt;
    // The loop halts at the first burst not yet due, so bursts must be listed in ascending time.
    // With from 0.1 and dt 0.1, a burst at 0.15 fires now and one at 0.3 waits.
    for (; _nextBurst < bursts.size() && bursts[_nextBurst].time < to; ++_nextBurst)
        if (bursts[_nextBurst].time >= from || from == 0)
            for (int i = 0; i < bursts[_nextBurst].count; ++i) SpawnOne(toSpace);
    if (rateOverTime > 0) {
        // At 15 per second and dt 0.1 the carry reaches 1.5: one particle spawns and 0.5 stays for
        // the next step.
        _emitCarry += rateOverTime * dt;
        for (; _emitCarry >= 1; _emitCarry -= 1) SpawnOne(toSpace);
    }
    _time = to;
    if (_time >= duration) {
        if (looping) {
            // Keeps the overshoot, so 1.02 in a 1 second cycle becomes 0.02; the floor avoids a
            // zero divisor.
            _time = std::fmod(_time, std::max(duration, 1e-3f));
            _nextBurst = 0;
        } else {
            _playing = false;
        }
    }
}

std::size_t ParticleSystem::WriteInstances(std::vector<ParticleInstance>& out) const {
    out.resize(_particles.size());
    const bool local = simulationSpace == ParticleSpace::Local;
    const Matrix4 toWorld = local ? transform().localToWorldMatrix() : Matrix4(1.0f);
    const glm::mat3 toWorldDir(toWorld);
    const bool stretched = renderMode == ParticleRenderMode::Stretched;
    const Color c0 = color;
    ParticleInstance* o = out.data();
    for (const Particle& p : _particles) {
        float t = p.age / p.lifetime;
        o->position = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
        o->size = p.size * (1 + (endSize - 1) * t);
        o->axis =
            stretched ? (local ? toWorldDir * p.velocity : p.velocity) * lengthScale : Vector3(0);
        o->pad = 0;
        o->color =
            Color(((c0.r + (endColor.r - c0.r) * t) * p.shade),
                  ((c0.g + (endColor.g - c0.g) * t) * p.shade),
                  ((c0.b + (endColor.b - c0.b) * t) * p.shade), c0.a + (endColor.a - c0.a) * t);
        ++o;
    }
    return out.size();
}

Bounds ParticleSystem::bounds() const {
    // Without live particles the loop below would leave lo and hi infinite.
    if (_particles.empty()) return Bounds{transform().position(), Vector3(0.01f)};
    const bool local = simulationSpace == ParticleSpace::Local;
    const Matrix4 toWorld = transform().localToWorldMatrix();
    Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    float grow = 0;
    for (const Particle& p : _particles) {
        Vector3 w = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        // Size runs linearly from p.size to p.size * endSize, so the larger end covers the whole
        // life: 0.2 with endSize 3 pads by 0.6.
        grow = std::max(
            grow, p.size * std::max(1.0f, endSize) + (renderMode == ParticleRenderMode::Stretched
                                                          ? glm::length(p.velocity) * lengthScale
                                                          : 0.0f));
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3(grow)};
}

}  // namespace engine
