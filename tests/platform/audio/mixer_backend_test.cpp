#include "platform/audio/MixerBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace engine;

// SDL's dummy driver stands in for a sound card; a driver that does not exist is a machine
// without sound.
TEST(MixerBackend, PlaysOnADeviceAndIsNoneWithout) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto backend = OpenMixerBackend();
        ASSERT_TRUE(backend);
        AudioClip clip;
        clip.duration = 0.3f;
        backend->Play(0, clip, 0.5f, -0.5f);
        EXPECT_TRUE(backend->IsPlaying(0));
        EXPECT_FALSE(backend->IsPlaying(1));
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(OpenMixerBackend());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
