#pragma once
// Internal to the content loader (FileLoader, FieldReader, ContentLibrary, the validator):
// where a problem is, how values are shown in messages, and the names the loader accepts.
// Includes nlohmann json; never include it from a header outside this folder's loader.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Reflection.h"

namespace engine {

class Component;
class GameObject;

namespace loading {

using json = nlohmann::json;
using KeySet = std::set<std::string, std::less<>>;

// Where in a file a problem is; the file itself is the loader's.
struct Site {
    std::string object, objectId, component, field;
};

// The type registered under a name, engine components included.
const TypeInfo* FindType(std::string_view name);

// A value as it appears in a message: compact JSON, cut short when long.
std::string Show(const json& v);
std::string Quote(std::string_view s);
std::string Join(const std::vector<std::string_view>& names);

// Files inside the content folder are shown relative to it, others as given.
std::string DisplayPath(const std::filesystem::path& file, const std::filesystem::path& root);

// Prefab names and asset paths are folder paths under the content folder; nothing may
// climb out of it.
bool ValidDataName(std::string_view name);

inline bool IsComment(const std::string& key) {
    return key.starts_with("//");
}

std::string_view ArgName(ArgKind kind);
std::string_view CategoryName(TypeInfo::Category c);

Component* FirstComponentOf(const GameObject& go, const TypeInfo& type);
std::string Describe(const GameObject& go, std::string_view id);

}  // namespace loading
}  // namespace engine
