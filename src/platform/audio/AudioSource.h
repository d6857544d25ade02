#pragma once
// A clip at this object, played by designer-bound events ({"method": "Play"}) or by code.
#include "platform/audio/AudioClip.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {

class AudioSource : public Component {
    HB_REFLECT(AudioSource, Component)
public:
    void Play();

    const AudioClip* clip = nullptr;
    float volume = 1;     // 0..1
    bool spatial = true;  // quieter with distance from the listener; off: the UI's sounds
};

}  // namespace engine
