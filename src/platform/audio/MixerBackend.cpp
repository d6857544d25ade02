/*
 * Plays clips through SDL_mixer. OpenMixerBackend starts the audio system, opens the device and
 * reserves channels, returning null with a warning if either of the first two steps fails. Each
 * clip is turned into a stereo chunk on its first play and reused from then on; the backend owns
 * the chunks and closes the audio system when destroyed.
 */
#include "platform/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "platform/services/Log.h"

namespace engine {

namespace {

class MixerBackend : public AudioBackend {
public:
    ~MixerBackend() override {
        // The order matters: playback stops before the chunks it reads are freed, and the chunks
        // are freed before the mixer and the audio system close.
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Play(int channel, const AudioClip& clip, float volume, float pan) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return;
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
        // Splits 254 between the sides: pan 0 gives 127 each, pan 0.8 gives 228 right and 26 left.
        int right = static_cast<int>((pan + 1) * 0.5f * 254);
        Mix_SetPanning(channel, static_cast<Uint8>(254 - right), static_cast<Uint8>(right));
        Mix_PlayChannel(channel, chunk, 0);
    }
    bool IsPlaying(int channel) const override { return Mix_Playing(channel) != 0; }

private:
    struct Chunk {
        // Mix_QuickLoad_RAW does not copy, so this vector must outlive the chunk and must not be
        // resized once the chunk exists.
        std::vector<std::int16_t> stereo;  // the samples the chunk plays, owned here
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        auto it = _chunks.find(&clip);
        // A chunk that failed to load is found here as null too, so the clip stays silent and is
        // not converted again.
        if (it != _chunks.end()) return it->second.chunk;
        Chunk& c = _chunks[&clip];
        // Each mono sample is written twice, left and right, to match the two-channel device
        // format.
        for (std::int16_t s : clip.Samples()) c.stereo.insert(c.stereo.end(), {s, s});
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.stereo.data()),
                                    static_cast<Uint32>(c.stereo.size() * sizeof(std::int16_t)));
        return c.chunk;
    }
    std::map<const AudioClip*, Chunk> _chunks;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("No sound: the audio system does not start ({}).", SDL_GetError());
        return nullptr;
    }
    // Exactly our clips' format: SDL converts for the device, so raw chunks play as made.
    if (Mix_OpenAudioDevice(AudioClip::SampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warningf("No sound: no audio device opens ({}).", Mix_GetError());
        // No MixerBackend exists yet whose destructor would do this, so the failed path must undo
        // the start itself.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Audio numbers its channels from 0 to ChannelCount - 1, here 24 in all, more than SDL_mixer
    // provides by default.
    Mix_AllocateChannels(Audio::ChannelCount);
    return std::make_unique<MixerBackend>();
}

}  // namespace engine
