/*
 * Builds a clip's samples from its parameters on first request and keeps them. Each sample mixes a
 * tone and held noise, shaped by an envelope and a short fade at the end. The same parameters and
 * seed repeat the same noise.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"

namespace engine {

HB_REGISTER(AudioClip)

void AudioClip::Reflect(Reflector<AudioClip>& r) {
    r.Field(HB_FIELD(kind))
        .Field(HB_FIELD(waveform))
        .Field(HB_FIELD(duration))
        .Field(HB_FIELD(startFrequency))
        .Field(HB_FIELD(endFrequency))
        .Field(HB_FIELD(noise))
        .Field(HB_FIELD(attack))
        .Field(HB_FIELD(decay))
        .Field(HB_FIELD(volume))
        .Field(HB_FIELD(seed));
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    // A clip without a positive duration stays empty, which Audio treats as nothing to play. Once
    // samples exist they are returned as they are, so changing a field afterwards has no effect on
    // them.
    if (!_samples.empty() || duration <= 0) return _samples;
    const int n = std::max(1, static_cast<int>(duration * SampleRate));
    _samples.resize(static_cast<std::size_t>(n));
    std::uint32_t rng = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    float phase = 0;  // cycles
    float held = 0;   // noise, held for a few samples so low noise rumbles
    const float mix = Mathf::Clamp01(noise);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / SampleRate;
        // Progress through the clip, from 0 to just under 1. Gliding from 440 to 220 Hz, the
        // halfway pitch is about 311 Hz, not the 330 Hz of a straight line.
        float u = static_cast<float>(i) / static_cast<float>(n);
        // Pitch glides exponentially, as the ear hears a slide.
        float f = startFrequency *
                  std::pow(std::max(endFrequency, 1.0f) / std::max(startFrequency, 1.0f), u);
        // Adding up the phase step by step keeps the wave continuous while the pitch changes; only
        // the fraction of a cycle is kept.
        phase += f / SampleRate;
        phase -= std::floor(phase);
        float tone = 0;
        switch (waveform) {
            case Waveform::Sine:
                tone = std::sin(2 * Mathf::PI * phase);
                break;
            case Waveform::Square:
                tone = phase < 0.5f ? 1.0f : -1.0f;
                break;
            case Waveform::Saw:
                tone = 2 * phase - 1;
                break;
            case Waveform::Triangle:
                // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
                tone = 4 * std::fabs(phase - 0.5f) - 1;
                break;
        }
        // Noise changes at the tone's pitch scaled up, so higher sounds hiss and lower ones rumble.
        int hold = std::max(1, static_cast<int>(SampleRate / std::max(f * 8, 200.0f)));
        if (i % hold == 0) {
            rng = rng * 1664525u + 1013904223u;
            // The top 24 bits, 0 to 16777215, are scaled to run from -1 to just under 1.
            held = static_cast<float>(rng >> 8) / 8388608.0f - 1.0f;
        }
        // Both branches meet at loudness 1 when t reaches attack. With an attack of 0 the clip
        // starts straight in the decay.
        float envelope = t < attack ? t / std::max(attack, 1e-4f) : std::exp(-(t - attack) * decay);
        // Stays at 1 until the last fortieth of the clip, about 110 of 4410 samples for a 0.2 s
        // clip, then falls towards 0.
        float fadeOut = std::min(1.0f, (1 - u) * 40);  // no click at the end
        float v = ((1 - mix) * tone + mix * held) * envelope * fadeOut * Mathf::Clamp01(volume);
        // Clamping first keeps the product within 32000 either way, inside the 16-bit range.
        _samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000);
    }
    return _samples;
}

}  // namespace engine
