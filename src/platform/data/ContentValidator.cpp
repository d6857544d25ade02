// ValidateContent: every file of a content folder, read in isolation from the process's caches.
#include <algorithm>
#include <set>
#include <system_error>

#include "platform/data/ContentLibrary.h"
#include "platform/data/FileLoader.h"
#include "platform/data/SceneData.h"
#include "platform/object/Layers.h"

namespace engine {

namespace fs = std::filesystem;
using namespace loading;

namespace {

std::vector<fs::path> JsonFilesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string NameUnder(const fs::path& file, const fs::path& dir) {
    fs::path rel = file.lexically_relative(dir);
    rel.replace_extension();
    return rel.generic_string();
}

struct SceneFile {
    fs::path path;
    std::string name;
    int buildIndex;
};

// The scenes of the build list first (with their indices), then any other scene file (index
// -1: no build list entry reaches it, so no player ever sees it).
std::vector<SceneFile> ScenesToCheck(const fs::path& root, std::vector<DataError>& errors) {
    std::vector<SceneFile> scenes;
    std::set<fs::path> seen;
    std::vector<SceneEntry> list = ReadBuildList(root / "scenes.json", "scenes.json", errors);
    for (std::size_t i = 0; i < list.size(); ++i) {
        fs::path file = (root / list[i].file).lexically_normal();
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            errors.push_back({"scenes.json", "", "", "", "scenes[" + std::to_string(i) + "].file",
                              "scene '" + list[i].name + "': no such file '" +
                                  list[i].file.generic_string() + "'"});
            continue;
        }
        if (seen.insert(file).second) scenes.push_back({file, list[i].name, static_cast<int>(i)});
    }
    for (const fs::path& file : JsonFilesUnder(root / "scenes")) {
        fs::path normal = file.lexically_normal();
        if (seen.insert(normal).second) scenes.push_back({normal, file.stem().string(), -1});
    }
    return scenes;
}

// The layer table is optional; when present it must be whole, since every scene names its
// layers through it.
void CheckLayers(const fs::path& root, ContentLibrary& library, std::vector<DataError>& errors) {
    const fs::path file = root / "layers.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    FileLoader loader(library, "layers.json", false);
    if (loader.ReadFile(file) && loader.errors.empty()) {
        if (auto problem = LayerTableProblem(file)) loader.Error({}, *problem);
    }
    errors.insert(errors.end(), loader.errors.begin(), loader.errors.end());
}

// Every prefab and asset a file names: prefab instances ("prefab": "X") and references in
// field values ("prefab:X", "asset:weapons/Rifle").
void CollectReferences(const json& v, std::vector<std::string>& prefabs,
                       std::vector<std::string>& assets) {
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        if (text.starts_with("prefab:")) prefabs.push_back(text.substr(7));
        if (text.starts_with("asset:")) assets.push_back(text.substr(6));
    } else if (v.is_object()) {
        for (auto& [key, value] : v.items()) {
            if (key == "prefab" && value.is_string()) prefabs.push_back(value.get<std::string>());
            CollectReferences(value, prefabs, assets);
        }
    } else if (v.is_array()) {
        for (const json& e : v) CollectReferences(e, prefabs, assets);
    }
}

// Content nobody can meet: prefabs that no scene of the build list uses, directly or through
// other prefabs and assets, and scene files that no build list entry names. A file that does
// not read is its own check's error; while one does, what it uses is unknown, so no prefab is
// called unused.
void CheckReach(const fs::path& root, ContentLibrary& library, const std::vector<SceneFile>& scenes,
                std::vector<DataError>& errors) {
    bool complete = true;
    std::vector<std::string> prefabs, assets;
    auto collect = [&](const fs::path& file) {
        FileLoader loader(library, DisplayPath(file, root), false);
        std::optional<json> doc = loader.ReadFile(file);
        if (doc && loader.errors.empty())
            CollectReferences(*doc, prefabs, assets);
        else
            complete = false;
    };
    for (const SceneFile& s : scenes) {
        if (s.buildIndex >= 0)
            collect(s.path);
        else
            errors.push_back({DisplayPath(s.path, root), "", "", "", "",
                              "no entry of the build list (scenes.json) names this scene, so it "
                              "can never be played: add it to the list or remove the file"});
    }
    std::set<std::string> usedPrefabs, seenAssets;
    while (!prefabs.empty() || !assets.empty()) {
        bool isPrefab = !prefabs.empty();
        std::vector<std::string>& queue = isPrefab ? prefabs : assets;
        std::string name = std::move(queue.back());
        queue.pop_back();
        if ((isPrefab ? usedPrefabs : seenAssets).insert(name).second)
            collect(root / (isPrefab ? "prefabs" : "assets") / (name + ".json"));
    }
    if (!complete) return;
    for (const fs::path& file : JsonFilesUnder(root / "prefabs"))
        if (!usedPrefabs.contains(NameUnder(file, root / "prefabs")))
            errors.push_back({DisplayPath(file, root), "", "", "", "",
                              "no scene of the build list uses this prefab, directly or through "
                              "another prefab or asset: place it in a level or remove the file"});
}

// Runs one file's check; whatever escapes it is that file's error, and the next file is
// checked all the same.
template <class Check>
void Checked(const std::string& display, std::vector<DataError>& errors, Check check) {
    try {
        check();
    } catch (const DataLoadError& e) {
        errors.insert(errors.end(), e.errors.begin(), e.errors.end());
    } catch (const std::exception& e) {
        errors.push_back({display, "", "", "", "", std::string("cannot be loaded: ") + e.what()});
    }
}

}  // namespace

std::vector<DataError> ValidateContent(const fs::path& root) {
    std::vector<DataError> errors;
    ContentLibrary library{root};
    CheckLayers(root, library, errors);
    const std::vector<SceneFile> scenes = ScenesToCheck(root, errors);
    for (const SceneFile& s : scenes) {
        std::string display = DisplayPath(s.path, root);
        Checked(display, errors, [&] {
            std::unique_ptr<Scene> scene =
                LoadSceneWith(library, s.path, display, s.name, s.buildIndex);
            RunSceneChecks(*scene, display, errors);
        });
    }
    for (const fs::path& file : JsonFilesUnder(root / "prefabs")) {
        Checked(DisplayPath(file, root), errors, [&] {
            PrefabEntry& e = library.Prefab(NameUnder(file, root / "prefabs"));
            errors.insert(errors.end(), e.errors.begin(), e.errors.end());
        });
    }
    for (const fs::path& file : JsonFilesUnder(root / "assets")) {
        Checked(DisplayPath(file, root), errors, [&] {
            AssetEntry& e = library.AssetAt(NameUnder(file, root / "assets"));
            errors.insert(errors.end(), e.errors.begin(), e.errors.end());
        });
    }
    Checked("scenes.json", errors, [&] { CheckReach(root, library, scenes, errors); });

    // A broken prefab or asset is reported by everything that uses it; list it once.
    std::vector<DataError> unique;
    std::set<std::string> shown;
    for (DataError& e : errors)
        if (shown.insert(e.ToString()).second) unique.push_back(std::move(e));
    return unique;
}

}  // namespace engine
