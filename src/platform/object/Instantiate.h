#pragma once
// Copies of template objects. A copy gets every designer field of every component (through
// the components' reflection); references that pointed inside the original hierarchy point
// at the matching part of the copy, references outside it are kept.
#include <optional>
#include <unordered_map>

#include "platform/object/GameObject.h"

namespace engine {

class Scene;

GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, Transform* parent);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

// The building blocks, shared with the scene loader. The copy is made without running any
// hook; the caller activates it (Scene::ActivateHierarchy) when it is complete.
using CloneMap = std::unordered_map<const Object*, Object*>;
GameObject* CloneHierarchy(const GameObject& original, Scene& into, Transform* parent,
                           CloneMap& map);
void RemapReferences(const CloneMap& map);

}  // namespace engine
