#pragma once
// Designer data that is not a scene object (weapon data, item data ...). Assets are loaded
// once from data/assets/<folder>/<Name>.json and live for the whole process, so fields refer
// to them with plain const pointers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Reflected.h"

namespace engine {

class Asset : public Reflected {
public:
    // "weapons/Rifle" for data/assets/weapons/Rifle.json; set by the database.
    const std::string& assetPath() const { return _assetPath; }
    const std::string& name() const { return _name; }

private:
    friend class AssetDatabase;
    friend class ContentLibrary;  // the loader names what it builds
    std::string _assetPath;
    std::string _name;
};

class AssetDatabase {
public:
    // Loads (once) and returns the asset at a path such as "weapons/Rifle". Throws
    // DataError-carrying exceptions for a missing or bad file.
    static const Asset* Load(std::string_view path);
    template <class T>
    static const T* Load(std::string_view path) {
        return dynamic_cast<const T*>(Load(path));
    }
    // Assets made in code (tests); the database owns them from then on.
    static const Asset* Add(std::string path, std::unique_ptr<Asset> asset);
    static const Asset* Find(std::string_view path);
    // The paths of the asset files directly in one folder of the content ("weapons" gives
    // "weapons/Bat", "weapons/Rifle" ...), sorted; empty for a folder that is not there or not
    // a valid data name. Nothing is loaded.
    static std::vector<std::string> PathsIn(std::string_view folder);
    // Forget everything (a test switching content folders). Prefab templates go too, since
    // their fields may point at the assets.
    static void Clear();
};

}  // namespace engine
