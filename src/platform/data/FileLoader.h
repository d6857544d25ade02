#pragma once
// Internal to the content loader: reads one file. Objects are built in a first pass and
// designer fields set in a second (by a FieldReader), so that references may point at objects
// further down the file. Every problem is collected with its place in the file.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/LoaderSupport.h"
#include "platform/object/World.h"

namespace engine {

class ContentLibrary;
class GameObject;
class Scene;
class Transform;

class FileLoader {
public:
    // objectRefs: whether "@id" references are allowed (scenes and prefabs, not assets).
    FileLoader(ContentLibrary& lib, std::string file, bool objectRefs)
        : _lib(lib), _file(std::move(file)), _objectRefs(objectRefs) {}

    std::vector<DataError> errors;

    void Error(const loading::Site& s, std::string message);
    // The document in a file or in text; none when it cannot be read (the problems are
    // reported). A document with bad strings is returned with its problems reported.
    std::optional<loading::json> ReadFile(const std::filesystem::path& path);
    std::optional<loading::json> ParseText(std::string_view text);
    void CheckKeys(const loading::json& j, const loading::KeySet& allowed, const loading::Site& s,
                   std::string_view what);

    // Pass 1: objects, their properties, transforms and components.
    void BuildObjects(const loading::json& list, Scene& scene, Transform* parent,
                      const loading::Site& where);
    GameObject* BuildObject(const loading::json& j, Scene& scene, Transform* parent,
                            const loading::Site& where, std::string defaultName = {});
    void ReadSettings(const loading::json& settings, Scene& scene);

    // Pass 2: the designer fields queued in pass 1.
    void QueueFields(const loading::Site& s, const TypeInfo& type, void* instance,
                     const loading::json& fields);
    void ApplyFields();

    // What field values refer to; each reports its problem and returns null.
    GameObject* ResolveObject(const loading::json& v, const loading::Site& s,
                              std::string_view expected);
    GameObject* RequirePrefab(const std::string& name, const loading::Site& s, bool forInstance);
    const Asset* RequireAsset(const std::string& path, const loading::Site& s);
    const TypeInfo* ComponentType(const loading::json& typeName, const loading::Site& s);

private:
    struct FieldJob {
        loading::Site site;
        const TypeInfo* type;
        void* instance;
        const loading::json* fields;
    };

    void RegisterId(const std::string& id, GameObject& go, const loading::Site& s);
    void ApplyObjectProperties(const loading::json& j, GameObject& go, const loading::Site& s);
    void ReadTransform(const loading::json& t, GameObject& go, const loading::Site& s);
    void BuildComponent(const loading::json& c, GameObject& go, const loading::Site& s);
    GameObject* BuildInstance(const loading::json& j, Scene& scene, Transform* parent,
                              loading::Site s);
    void ApplyOverrides(const loading::json& ov, GameObject& go, loading::Site s);
    void OverrideComponents(const loading::json& components, GameObject& go,
                            const loading::Site& s);
    void OverrideChildren(const loading::json& children, GameObject& go, const loading::Site& s);

    ContentLibrary& _lib;
    std::string _file;
    bool _objectRefs;
    std::unordered_map<std::string, GameObject*> _ids;
    std::vector<FieldJob> _jobs;
    std::set<std::string> _reported;  // broken prefabs and assets whose errors are listed
};

// A scene file read with the prefabs and assets of lib. Throws DataLoadError listing every
// problem found.
std::unique_ptr<Scene> LoadSceneWith(ContentLibrary& lib, const std::filesystem::path& file,
                                     const std::string& display, std::string name, int buildIndex);

// The same from text in memory (the fuzz targets), shown as display.
std::unique_ptr<Scene> LoadSceneText(ContentLibrary& lib, std::string_view text,
                                     const std::string& display, std::string name, int buildIndex);

// The build list in file (or in text); its problems are added to errors.
std::vector<SceneEntry> ReadBuildList(const std::filesystem::path& file, const std::string& display,
                                      std::vector<DataError>& errors);
std::vector<SceneEntry> ReadBuildListText(std::string_view text, const std::string& display,
                                          std::vector<DataError>& errors);

}  // namespace engine
