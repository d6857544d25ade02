/*
 * Loads scenes and looks up prefabs and assets by name, mostly through the one
 * ContentLibrary::Global(). LoadPrefab and AssetDatabase::Load check the name, fetch the library's
 * entry and turn its state into a pointer or a DataLoadError. Apart from that, AddSceneCheck fills
 * a list of checks that RunSceneChecks runs in order of registration.
 */
#include "platform/data/SceneData.h"

#include <algorithm>

#include "platform/data/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FileLoader.h"

namespace engine {

namespace fs = std::filesystem;
using namespace loading;

std::vector<SceneEntry> LoadBuildList(const fs::path& scenesJson) {
    std::vector<DataError> errors;
    auto list =
        ReadBuildList(scenesJson, DisplayPath(scenesJson, scenesJson.parent_path()), errors);
    // Problems are gathered first and thrown together; the partly read list is then dropped.
    if (!errors.empty()) throw DataLoadError(std::move(errors));
    return list;
}

std::unique_ptr<Scene> LoadSceneFile(const fs::path& file, std::string name, int buildIndex) {
    return LoadSceneWith(ContentLibrary::Global(), file, DisplayPath(file, ContentRoot()),
                         std::move(name), buildIndex);
}

World::SceneBuilder ContentSceneBuilder() {
    // ContentRoot() is asked when a scene is built, not when the builder is made.
    return [](const SceneEntry& entry, int buildIndex) {
        return LoadSceneFile(ContentRoot() / entry.file, entry.name, buildIndex);
    };
}

const GameObject* LoadPrefab(std::string_view name) {
    std::string n(name);
    if (!ValidDataName(n))
        throw DataLoadError({{"", "", "", "", "", "bad prefab name '" + n + "'"}});
    PrefabEntry& e = ContentLibrary::Global().Prefab(n);
    if (e.missing)
        throw DataLoadError(
            {{"prefabs/" + n + ".json", "", "", "", "", "missing prefab '" + n + "'"}});
    if (!e.errors.empty()) throw DataLoadError(e.errors);
    // Tested last: an entry that is neither missing nor faulty but has no root is one whose
    // reading has not finished.
    if (!e.root)
        throw DataLoadError({{"prefabs/" + n + ".json", "", "", "", "",
                              "prefab '" + n + "' is still being read (it refers to itself)"}});
    return e.root;
}

void ClearDataCaches() {
    ContentLibrary::Global().Clear();
}

const Asset* AssetDatabase::Load(std::string_view path) {
    std::string p(path);
    if (!ValidDataName(p))
        throw DataLoadError({{"", "", "", "", "", "bad asset path '" + p + "'"}});
    AssetEntry& e = ContentLibrary::Global().AssetAt(p);
    if (e.missing)
        throw DataLoadError(
            {{"assets/" + p + ".json", "", "", "", "", "missing asset '" + p + "'"}});
    if (!e.errors.empty()) throw DataLoadError(e.errors);
    return e.asset.get();
}

const Asset* AssetDatabase::Add(std::string path, std::unique_ptr<Asset> asset) {
    return ContentLibrary::Global().Add(std::move(path), std::move(asset));
}

const Asset* AssetDatabase::Find(std::string_view path) {
    return ContentLibrary::Global().Find(path);
}

std::vector<std::string> AssetDatabase::PathsIn(std::string_view folder) {
    std::vector<std::string> out;
    const std::string f(folder);
    // An invalid folder name gives an empty list instead of an exception, as does a directory that
    // cannot be opened.
    if (!ValidDataName(f)) return out;
    const fs::path dir = ContentLibrary::Global().Root() / "assets" / f;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() != ".json" || !it->is_regular_file(ec)) continue;
        std::string path = f + "/" + file.stem().string();
        // Leaves out files whose path Load would reject. For the folder "items", sword.json
        // becomes "items/sword"; subfolders are not entered.
        if (ValidDataName(path)) out.push_back(std::move(path));
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

void AssetDatabase::Clear() {
    ContentLibrary::Global().Clear();
}

namespace {
// Built on first use, so a static initialiser in another source file can register a check before
// this file's own statics are initialised.
std::vector<SceneCheck>& SceneChecks() {
    static std::vector<SceneCheck> checks;
    return checks;
}
}  // namespace

// The constant result lets the call initialise a namespace-scope variable.
bool AddSceneCheck(SceneCheck check) {
    SceneChecks().push_back(std::move(check));
    return true;
}

void RunSceneChecks(const Scene& scene, const std::string& file, std::vector<DataError>& errors) {
    for (const SceneCheck& check : SceneChecks()) check(scene, file, errors);
}

}  // namespace engine
