#pragma once
// Scenes, prefabs and assets read from the JSON files of the content folder (formats in
// data/README.md). Loading never runs a lifecycle hook: a scene comes back not yet live, and
// prefab templates live in template scenes whose objects never run hooks.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/object/World.h"

namespace engine {

// The build list (scenes.json): index = position. Throws DataLoadError for a bad file.
std::vector<SceneEntry> LoadBuildList(const std::filesystem::path& scenesJson);

// Builds a scene from a file, with prefabs and assets from the content folder. Throws
// DataLoadError listing every problem found in the file.
std::unique_ptr<Scene> LoadSceneFile(const std::filesystem::path& file, std::string name,
                                     int buildIndex);

// The world's scene builder: ContentRoot() / entry.file.
World::SceneBuilder ContentSceneBuilder();

// The template of prefabs/<name>.json, loaded once and kept for the process. Throws
// DataLoadError when the file is missing or bad (again on every later call).
const GameObject* LoadPrefab(std::string_view name);

// Forgets every cached prefab and asset (tests switching content folders). References to them
// held by live objects read as none afterwards; asset pointers dangle, so clear only between
// scenes that do not use them.
void ClearDataCaches();

// A rule about a whole loaded scene beyond its file's form (the pools its content asks for
// ...), run by ValidateContent on every scene that loads; it appends what it finds. Gameplay
// registers its rules from static initialisers.
using SceneCheck = std::function<void(const Scene& scene, const std::string& file,
                                      std::vector<DataError>& errors)>;
bool AddSceneCheck(SceneCheck check);
// Runs every registered check on a loaded scene (the validator does, for each scene).
void RunSceneChecks(const Scene& scene, const std::string& file, std::vector<DataError>& errors);

// Loads the build list, every scene, prefab and asset under root (each in isolation from the
// process-wide caches) and returns every problem; empty when the content is valid. Runs no
// lifecycle hook.
std::vector<DataError> ValidateContent(const std::filesystem::path& root);

}  // namespace engine
