#pragma once
// Sound through SDL_mixer, for the programs that open a window. Only this room's
// implementation includes SDL.
#include <memory>

#include "platform/audio/Audio.h"

namespace engine {

// The device's backend, or none (logged) when no sound device opens: the game then runs
// silent.
std::unique_ptr<AudioBackend> OpenMixerBackend();

}  // namespace engine
