#pragma once
// The content rule behind --validate's pool report: every pool tag that a component of a
// scene (or of a template whose copies it makes) asks for must be declared in that scene, by
// the ObjectPooler's table or by a component that registers it.
#include <string>
#include <vector>

#include "platform/data/DataError.h"

namespace engine {
class Scene;
}

namespace game {

void CheckPoolTags(const engine::Scene& scene, const std::string& file,
                   std::vector<engine::DataError>& errors);

}  // namespace game
