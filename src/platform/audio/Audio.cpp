/*
 * Decides whether, how loudly, on which side and on which channel a clip is heard, then hands it
 * to the installed backend. PlayAt works out loudness and pan from the main camera, Play uses
 * neither, and both end in Start, which applies the master volume and picks the channel. The
 * backend, master volume and channel counters are shared by the whole program.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Backend() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The backend held before is destroyed by this assignment.
    Backend() = std::move(backend);
}

bool Audio::hasBackend() {
    return Backend() != nullptr;
}

void Audio::SetMasterVolume(float volume) {
    _master = Mathf::Clamp01(volume);
}

// At 12 units the inverse part is 6 / 12 = 0.5 and the edge part 1 - 6 / 39 = 0.85, so the factor
// is about 0.42.
float Audio::Attenuation(float distance) {
    if (distance <= FullVolumeDistance) return 1;
    if (distance >= SilentDistance) return 0;
    // Inverse distance, bent to reach silence at the far edge.
    float inverse = FullVolumeDistance / distance;
    float edge = 1 - (distance - FullVolumeDistance) / (SilentDistance - FullVolumeDistance);
    return inverse * edge;
}

std::optional<int> Audio::PlayAt(const AudioClip& clip, const Vector3& position, float volume) {
    if (!Backend()) return std::nullopt;
    Camera* listener = Camera::main();
    // With no camera there is no distance to measure, so the clip plays centred and unattenuated.
    if (!listener) return Start(clip, volume, 0);
    const Transform& ear = listener->transform();
    Vector3 to = position - ear.position();
    float distance = glm::length(to);
    // The dot product is 1 for a sound directly to the right and -1 to the left. A sound at the
    // listener has no direction and stays centred, which also avoids dividing by zero.
    float pan =
        distance > 1e-3f ? Mathf::Clamp(glm::dot(to / distance, ear.right()), -1.0f, 1.0f) : 0.0f;
    return Start(clip, volume * Attenuation(distance), pan * 0.8f);
}

std::optional<int> Audio::Play(const AudioClip& clip, float volume) {
    if (!Backend()) return std::nullopt;
    return Start(clip, volume, 0);
}

// Uses the backend unchecked, so callers must have tested that one is installed.
std::optional<int> Audio::Start(const AudioClip& clip, float volume, float pan) {
    float v = volume * _master;
    // Inaudible sounds stop here and take no channel from audible ones.
    if (v <= 0.001f || clip.Samples().empty()) return std::nullopt;
    // A free channel of the clip's kind, else the one started longest ago.
    const int kind = std::clamp(static_cast<int>(clip.kind), 0, KindCount - 1);
    // Each kind owns a block of four: kind 2 uses channels 8 to 11.
    const int first = kind * ChannelsPerKind;
    int channel = -1;
    for (int i = 0; i < ChannelsPerKind && channel < 0; ++i)
        if (!Backend()->IsPlaying(first + i)) channel = first + i;
    if (channel < 0) {
        channel = first + _next[kind];
        _next[kind] = (_next[kind] + 1) % ChannelsPerKind;
    }
    Backend()->Play(channel, clip, v, pan);
    return channel;
}

}  // namespace engine
