#pragma once
// A fingerprint of a scene's state (every object's name, activity and world pose, in creation
// order) and of the random source, so runs can be compared for determinism.
#include <cstdint>

namespace engine {

class Scene;
std::uint64_t SceneHash(const Scene& scene);

}  // namespace engine
