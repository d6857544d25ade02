/*
 * Plays the component's clip through Audio, either placed at the object's position or unplaced.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"

namespace engine {

HB_REGISTER(AudioSource)

void AudioSource::Reflect(Reflector<AudioSource>& r) {
    r.Field(HB_FIELD(clip)).Field(HB_FIELD(volume)).Field(HB_FIELD(spatial));
    r.Method(HB_METHOD(Play));
}

void AudioSource::Play() {
    // A missing clip or an inactive or disabled source makes the call do nothing, so bound events
    // need no check.
    if (!clip || !isActiveAndEnabled()) return;
    if (spatial)
        Audio::PlayAt(*clip, transform().position(), volume);
    else
        Audio::Play(*clip, volume);
}

}  // namespace engine
