/*
 * Reads prefabs and assets from the content folder on first request and keeps the outcome, good or
 * bad, under its name. Prefab and AssetAt work alike: return a stored entry, else store a new one,
 * look for the file, and let a FileLoader with ReadPrefab or ReadAsset build the object and apply
 * its fields. The entry is stored before the file is read, so a request for the same name during
 * the load gets that unfinished entry, marked loading, instead of starting a second read. Problems
 * are left in the entry's errors, which callers must check.
 */
#include "platform/data/ContentLibrary.h"

#include <stdexcept>
#include <system_error>

#include "platform/data/Content.h"
#include "platform/data/FileLoader.h"
#include "platform/data/LoaderSupport.h"

namespace engine {

namespace fs = std::filesystem;
using namespace loading;

namespace {
const KeySet PrefabKeys{"name", "root"};
const KeySet AssetKeys{"type", "fields"};

// Builds the object tree inside e.scene, which the caller must have created. A wrong name is
// reported but building goes on, so later problems show up in the same pass.
void ReadPrefab(FileLoader& loader, const json& doc, const std::string& name, PrefabEntry& e) {
    if (!doc.is_object() || !doc.contains("root")) {
        loader.Error({}, "expected a prefab {\"name\": ..., \"root\": {...}}, got " + Show(doc));
        return;
    }
    loader.CheckKeys(doc, PrefabKeys, {}, "a prefab");
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "enemies/Bat" gives "Bat".
    std::string shortName = name.substr(name.rfind('/') + 1);
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string())
            loader.Error({"", "", "", "name"}, "expected a string, got " + Show(*it));
        else if (it->get_ref<const std::string&>() != shortName)
            loader.Error({"", "", "", "name"}, "the prefab is named " + Show(*it) +
                                                   " but its file says " + Quote(shortName));
    }
    const json& root = doc["root"];
    if (root.is_object() && root.contains("prefab")) {
        loader.Error({"", "", "", "root"},
                     "a prefab's root must be an object entry, not a prefab instance");
        return;
    }
    e.root = loader.BuildObject(root, *e.scene, nullptr, {}, shortName);
    // Fields wait until the tree is built, so a field may name an object that stands later in the
    // file.
    loader.ApplyFields();
}

// Makes the asset the document names and queues its fields; the asset stays in e.asset.
void ReadAsset(FileLoader& loader, const json& doc, AssetEntry& e,
               void (*identify)(Asset&, const std::string&), const std::string& path) {
    if (!doc.is_object() || !doc.contains("type")) {
        loader.Error({}, "expected an asset {\"type\": ..., \"fields\": {...}}, got " + Show(doc));
        return;
    }
    loader.CheckKeys(doc, AssetKeys, {}, "an asset");
    const json& typeName = doc["type"];
    const TypeInfo* type = typeName.is_string() ? FindType(typeName.get<std::string>()) : nullptr;
    Site s;
    s.component = typeName.is_string() ? typeName.get<std::string>() : "";
    if (!typeName.is_string()) {
        loader.Error({"", "", "", "type"}, "expected an asset type name, got " + Show(typeName));
    } else if (!type) {
        loader.Error(s, "unknown asset type " + Show(typeName));
    } else if (type->category != TypeInfo::Category::Asset) {
        loader.Error(s, Quote(type->name) + " is " + std::string(CategoryName(type->category)) +
                            ", not an asset type");
    } else if (!type->createAsset) {
        loader.Error(s, Quote(type->name) + " is abstract and cannot be made");
    } else {
        // The entry holds the asset's final address before any field is read, because reading the
        // fields may load other assets that look this one up.
        e.asset = type->createAsset();
        identify(*e.asset, path);
        if (auto it = doc.find("fields"); it != doc.end())
            loader.QueueFields(s, *type, type->fromAsset(e.asset.get()), *it);
        loader.ApplyFields();
    }
}
}  // namespace

// Asked again at each load, so a library without its own root follows a later change of
// ContentRoot; stored entries stay as they are until Clear.
fs::path ContentLibrary::Root() const {
    return _root ? *_root : ContentRoot();
}

ContentLibrary& ContentLibrary::Global() {
    static ContentLibrary library{std::nullopt};
    return library;
}

void ContentLibrary::Identify(Asset& asset, const std::string& path) {
    asset._assetPath = path;
    auto slash = path.rfind('/');
    asset._name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads no file. An entry that is missing, failed or still loading gives null, just like an
// unknown path.
const Asset* ContentLibrary::Find(std::string_view path) const {
    auto it = _assets.find(path);
    return it != _assets.end() && it->second->ok() ? it->second->asset.get() : nullptr;
}

PrefabEntry& ContentLibrary::Prefab(const std::string& name) {
    if (auto it = _prefabs.find(name); it != _prefabs.end()) return *it->second;
    // Nested loads may add to the map while this reference is in use; std::map never moves
    // existing elements, so it stays valid.
    PrefabEntry& e = *(_prefabs[name] = std::make_unique<PrefabEntry>());
    const fs::path root = Root();
    const fs::path file = root / "prefabs" / (name + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        // The missing entry stays stored, so a file created later is not noticed until Clear.
        e.missing = true;
        return e;
    }
    e.loading = true;
    e.scene = std::make_unique<Scene>(name, -1, true);
    FileLoader loader(*this, DisplayPath(file, root), true);
    if (auto doc = loader.ReadFile(file)) ReadPrefab(loader, *doc, name, e);
    e.loading = false;
    e.errors = std::move(loader.errors);
    if (!e.errors.empty()) {
        // The root belongs to the template scene, so the pointer must go when the scene does or it
        // would dangle.
        e.root = nullptr;
        e.scene.reset();
    }
    return e;
}

AssetEntry& ContentLibrary::AssetAt(const std::string& path) {
    if (auto it = _assets.find(path); it != _assets.end()) return *it->second;
    AssetEntry& e = *(_assets[path] = std::make_unique<AssetEntry>());
    const fs::path root = Root();
    const fs::path file = root / "assets" / (path + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        e.missing = true;
        return e;
    }
    e.loading = true;
    FileLoader loader(*this, DisplayPath(file, root), false);
    if (auto doc = loader.ReadFile(file)) ReadAsset(loader, *doc, e, &Identify, path);
    e.loading = false;
    e.errors = std::move(loader.errors);
    // A failed asset stays allocated: another asset read in the same pass may point at it.
    return e;
}

// Takes ownership without reading a file. Only the key is checked, so an entry left by a missing
// or failed load also blocks the path.
const Asset* ContentLibrary::Add(std::string path, std::unique_ptr<Asset> asset) {
    if (!asset) throw std::invalid_argument("AssetDatabase::Add needs an asset");
    if (_assets.count(path))
        throw std::invalid_argument("an asset is already stored under '" + path +
                                    "'; earlier pointers to it would dangle if it were replaced");
    Identify(*asset, path);
    auto& e = *(_assets[path] = std::make_unique<AssetEntry>());
    e.asset = std::move(asset);
    return e.asset.get();
}

}  // namespace engine
