#pragma once
// Internal to the content loader: prefab templates and assets read from one content folder,
// each loaded once. The process has one for ContentRoot(); the validator makes its own so it
// never touches what the game has loaded.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/DataError.h"
#include "platform/object/Scene.h"

namespace engine {

class GameObject;

struct PrefabEntry {
    std::unique_ptr<Scene> scene;  // a template scene holding this prefab alone
    GameObject* root = nullptr;
    std::vector<DataError> errors;
    bool loading = false;
    bool missing = false;
};

struct AssetEntry {
    std::unique_ptr<Asset> asset;
    std::vector<DataError> errors;
    bool loading = false;
    bool missing = false;
    bool ok() const { return asset && !missing && errors.empty() && !loading; }
};

class ContentLibrary {
public:
    // Without a root the library follows ContentRoot().
    explicit ContentLibrary(std::optional<std::filesystem::path> root) : _root(std::move(root)) {}
    ~ContentLibrary() { Clear(); }
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    std::filesystem::path Root() const;
    PrefabEntry& Prefab(const std::string& name);
    AssetEntry& AssetAt(const std::string& path);
    const Asset* Add(std::string path, std::unique_ptr<Asset> asset);
    const Asset* Find(std::string_view path) const;
    void Clear() {
        // Templates first: their fields may point at assets.
        _prefabs.clear();
        _assets.clear();
    }

    // The process-wide library, for ContentRoot().
    static ContentLibrary& Global();

private:
    static void Identify(Asset& asset, const std::string& path);

    std::optional<std::filesystem::path> _root;
    std::map<std::string, std::unique_ptr<PrefabEntry>, std::less<>> _prefabs;
    std::map<std::string, std::unique_ptr<AssetEntry>, std::less<>> _assets;
};

}  // namespace engine
