#pragma once
// Writing an edited object back into the scene file it was loaded from (the editor panel's save
// button), in the loader's own format, so that what a level maker tuned while playing becomes
// the level.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Object;

// Which edits to write: the object (a GameObject or a Component) and what was edited on it:
// "name", "active", "layer", "tag", "transform" for objects; "enabled" or a field's name for
// components. A play session changes much on its own (health, timers, positions); only what
// the level maker edited belongs in the file.
using EditFilter = std::function<bool(const Object& owner, std::string_view what)>;

// Writes what differs between the live object (with its children) and the same object freshly
// loaded from the file: name, activity, layer, tag, local transform, components' enabled
// flags, and every value field (numbers, strings, enumerations, vectors, rotations, colours,
// asset references, records and lists of them). The file's other entries and keys, comments
// included, keep their order and values. References between objects and scene events are
// written as the file has them: the editor panel does not edit them.
//
// The object must be a top-level object of its scene that has an id in the file. Throws
// DataLoadError (naming the file) when the file does not load or the object has no entry;
// returns the edits that the format cannot hold (a child's transform inside a prefab
// instance, a second component of one type in an instance), each as a sentence.
std::vector<std::string> WriteBackObject(const GameObject& object,
                                         const std::filesystem::path& sceneFile,
                                         const EditFilter& edited);

}  // namespace engine
