#pragma once
// The game's sound: clips played at a place, quieter with distance from the listener (the
// main camera), a few channels per kind of sound, and a master volume. The actual output is a
// backend that the programs with a window install; without one (headless runs, tests, CI, a
// machine with no sound device) every call is silent and nothing fails.
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays the samples on the given channel (replacing what it played) at volume 0..1 and pan
    // -1 (left) .. 1 (right).
    virtual void Play(int channel, const AudioClip& clip, float volume, float pan) = 0;
    virtual bool IsPlaying(int channel) const = 0;
};

class Audio {
public:
    static constexpr int ChannelsPerKind = 4;
    static constexpr int KindCount = 6;
    static constexpr int ChannelCount = ChannelsPerKind * KindCount;
    static constexpr float FullVolumeDistance = 6;  // units; beyond it sounds fade
    static constexpr float SilentDistance = 45;     // units; beyond it nothing is heard

    // Takes over the backend (none: silent).
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static bool hasBackend();

    // At a place in the world; returns the channel used, none when nothing was played.
    static std::optional<int> PlayAt(const AudioClip& clip, const Vector3& position,
                                     float volume = 1);
    // Not placed: full volume, centred (the UI, the player's own weapon).
    static std::optional<int> Play(const AudioClip& clip, float volume = 1);

    static float masterVolume() { return _master; }
    static void SetMasterVolume(float volume);

    // The loudness factor of a sound at a distance: 1 near, falling to 0 at SilentDistance.
    static float Attenuation(float distance);

private:
    static std::optional<int> Start(const AudioClip& clip, float volume, float pan);

    static inline float _master = 1;
    static inline int _next[KindCount] = {};
};

}  // namespace engine
