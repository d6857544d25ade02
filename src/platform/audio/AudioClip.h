#pragma once
// A sound of our own, made from parameters in data (data/assets/sounds/*.json): a tone that
// glides from one pitch to another, mixed with noise, under an attack-decay envelope. Shots,
// hits, explosions, bites, pickups and clicks are all such recipes; nothing is recorded.
#include <cstdint>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle };
// What a sound is for: each kind has its own few channels, so a storm of shots never cuts off
// a pickup or a click.
enum class SoundKind { Shot, Hit, Explosion, Voice, Pickup, Ui };

class AudioClip : public Asset {
    HB_REFLECT(AudioClip, Asset)
public:
    static constexpr int SampleRate = 22050;  // per second, mono

    // The clip's samples, made once and kept.
    const std::vector<std::int16_t>& Samples() const;

    SoundKind kind = SoundKind::Hit;
    Waveform waveform = Waveform::Square;
    float duration = 0.2f;       // seconds
    float startFrequency = 440;  // Hz
    float endFrequency = 220;    // Hz
    float noise = 0;             // 0 pure tone .. 1 pure noise
    float attack = 0.005f;       // seconds to full loudness
    float decay = 6;             // loudness falls by e every 1/decay seconds after the attack
    float volume = 0.6f;         // 0..1
    int seed = 1;                // the noise's sequence

private:
    mutable std::vector<std::int16_t> _samples;
};

}  // namespace engine

HB_ENUM_NAMES(engine::Waveform, "Sine", "Square", "Saw", "Triangle")
HB_ENUM_NAMES(engine::SoundKind, "Shot", "Hit", "Explosion", "Voice", "Pickup", "Ui")
