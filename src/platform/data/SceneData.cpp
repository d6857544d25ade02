#include "platform/data/SceneData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/data/Asset.h"
#include "platform/data/Content.h"
#include "platform/data/Reflection.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Mathf.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/SceneEvent.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Engine components register from static initialisers in their own files. A program whose
// code never names one (the game names no BoxCollider) leaves that file out of its link, and
// its scenes could not use the type; so the loader names them all before looking types up.
const TypeInfo* FindType(std::string_view name) {
    static const bool registered = [] {
        for (const TypeInfo* t :
             {&TypeOf<Animator>(), &TypeOf<Camera>(), &TypeOf<FollowCamera>(),
              &TypeOf<PrimitiveRenderer>(), &TypeOf<BoxCollider>(), &TypeOf<CapsuleCollider>(),
              &TypeOf<CharacterController>(), &TypeOf<MeshCollider>(), &TypeOf<Rigidbody>(),
              &TypeOf<SphereCollider>()})
            Types::Register(*t);
        return true;
    }();
    (void)registered;
    return Types::Find(name);
}

// Where in a file a problem is; the file itself is the loader's.
struct Site {
    std::string object, objectId, component, field;
};

std::string Show(const json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

std::string Quote(std::string_view s) {
    std::string out(1, '\'');
    out.append(s);
    out += '\'';
    return out;
}

fs::path WithoutTrailingSlash(fs::path p) {
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    return p;
}

// Files inside the content folder are shown relative to it, others as given.
std::string DisplayPath(const fs::path& file, const fs::path& root) {
    fs::path rel = file.lexically_normal().lexically_relative(WithoutTrailingSlash(root));
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.generic_string();
}

// Prefab names and asset paths are folder paths under the content folder; nothing may
// climb out of it.
bool ValidDataName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool IsComment(const std::string& key) {
    return key.starts_with("//");
}

std::string Join(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

std::string_view ArgName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a boolean";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
            return "an object reference (\"@id\")";
    }
    return "?";
}

std::string_view CategoryName(TypeInfo::Category c) {
    switch (c) {
        case TypeInfo::Category::Component:
            return "a component type";
        case TypeInfo::Category::Asset:
            return "an asset type";
        case TypeInfo::Category::Struct:
            return "a plain record type";
    }
    return "?";
}

Component* FirstComponentOf(const GameObject& go, const TypeInfo& type) {
    for (auto& c : go.components())
        if (type.fromComponent && type.fromComponent(c.get())) return c.get();
    return nullptr;
}

std::string Describe(const GameObject& go, std::string_view id) {
    std::string s = "object " + Quote(go.name());
    if (!id.empty()) s += " (@" + std::string(id) + ")";
    return s;
}

}  // namespace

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

// Prefab templates and assets read from one content folder, each loaded once. The process
// has one for ContentRoot(); the validator makes its own so it never touches what the game
// has loaded.
class ContentLibrary {
public:
    explicit ContentLibrary(std::optional<fs::path> root) : _root(std::move(root)) {}
    ~ContentLibrary() { Clear(); }

    fs::path Root() const { return _root ? *_root : ContentRoot(); }
    PrefabEntry& Prefab(const std::string& name);
    AssetEntry& AssetAt(const std::string& path);
    const Asset* Add(std::string path, std::unique_ptr<Asset> asset);
    const Asset* Find(std::string_view path) const {
        auto it = _assets.find(path);
        return it != _assets.end() && it->second->ok() ? it->second->asset.get() : nullptr;
    }
    void Clear() {
        // Templates first: their fields may point at assets.
        _prefabs.clear();
        _assets.clear();
    }

private:
    static void Identify(Asset& asset, const std::string& path) {
        asset._assetPath = path;
        auto slash = path.rfind('/');
        asset._name = slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::optional<fs::path> _root;
    std::map<std::string, std::unique_ptr<PrefabEntry>, std::less<>> _prefabs;
    std::map<std::string, std::unique_ptr<AssetEntry>, std::less<>> _assets;
};

namespace {

const std::set<std::string, std::less<>> SceneKeys{"name", "settings", "objects"};
const std::set<std::string, std::less<>> ObjectKeys{"id",  "name",      "layer",      "active",
                                                    "tag", "transform", "components", "children"};
const std::set<std::string, std::less<>> InstanceKeys{"id", "prefab", "transform", "overrides"};
const std::set<std::string, std::less<>> OverrideKeys{"name", "active",     "layer",
                                                      "tag",  "components", "children"};
const std::set<std::string, std::less<>> ComponentKeys{"type", "enabled", "fields"};
const std::set<std::string, std::less<>> TransformKeys{"position", "rotation", "scale"};
const std::set<std::string, std::less<>> BindingKeys{"target", "component", "method", "arg"};
const std::set<std::string, std::less<>> PrefabKeys{"name", "root"};
const std::set<std::string, std::less<>> AssetKeys{"type", "fields"};
const std::set<std::string, std::less<>> BuildListKeys{"scenes"};
const std::set<std::string, std::less<>> BuildEntryKeys{"name", "file"};

// Reads one file: builds objects in a first pass and sets designer fields in a second, so
// that references may point at objects further down the file. Collects every problem.
class FileLoader {
public:
    FileLoader(ContentLibrary& lib, std::string file, bool objectRefs)
        : _lib(lib), _file(std::move(file)), _objectRefs(objectRefs) {}

    std::vector<DataError> errors;

    void Error(const Site& s, std::string message) {
        errors.push_back({_file, s.object, s.objectId, s.component, s.field, std::move(message)});
    }

    std::optional<json> ReadFile(const fs::path& path) {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            Error({}, "no such file");
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Error({}, "the file cannot be read");
            return std::nullopt;
        }
        try {
            return json::parse(in);
        } catch (const json::parse_error& e) {
            std::string what = e.what();
            // Drop the library's "[json.exception.parse_error.101] " tag, keep the position.
            if (auto close = what.find("] "); what.starts_with("[") && close != std::string::npos)
                what = what.substr(close + 2);
            Error({}, "malformed JSON: " + what);
            return std::nullopt;
        }
    }

    void CheckKeys(const json& j, const std::set<std::string, std::less<>>& allowed, const Site& s,
                   std::string_view what) {
        for (auto& [key, value] : j.items()) {
            if (allowed.count(key) || IsComment(key)) continue;
            std::vector<std::string_view> names(allowed.begin(), allowed.end());
            Error(s, "unknown key " + Quote(key) + " in " + std::string(what) +
                         " (known: " + Join(names) + ")");
        }
    }

    // Pass 1 -------------------------------------------------------------------------------

    void BuildObjects(const json& list, Scene& scene, Transform* parent, const Site& where) {
        if (!list.is_array()) {
            Error(where, "expected an array of objects, got " + Show(list));
            return;
        }
        for (const json& entry : list) BuildObject(entry, scene, parent, where);
    }

    GameObject* BuildObject(const json& j, Scene& scene, Transform* parent, const Site& where,
                            std::string defaultName = {}) {
        if (!j.is_object()) {
            Error(where, "expected an object entry, got " + Show(j));
            return nullptr;
        }
        Site s;
        std::string id;
        if (auto it = j.find("id"); it != j.end()) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty())
                Error(where, "expected a non-empty string id, got " + Show(*it));
            else if (it->get_ref<const std::string&>().find('/') != std::string::npos)
                Error(where, "the id " + Show(*it) + " contains '/', which separates child paths");
            else
                id = it->get<std::string>();
        }
        std::string name;
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Error({"", id, "", "name"}, "expected a string, got " + Show(*it));
        }
        s.objectId = id;
        // An instance is named after its prefab (or its overrides); a "name" key is flagged.
        if (j.contains("prefab")) return BuildInstance(j, scene, parent, s);

        if (name.empty()) name = id;
        if (name.empty()) name = defaultName;
        s.object = name;
        CheckKeys(j, ObjectKeys, s, "an object");
        if (name.empty()) {
            Error(where, where.object.empty() && where.objectId.empty()
                             ? "an object needs a name or an id"
                             : "a child object needs a name or an id");
            name = "GameObject";
        }
        GameObject* go = scene.CreateObject(name, parent);
        RegisterId(id, *go, s);
        ApplyObjectProperties(j, *go, s);
        if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, *go, s);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Error({s.object, s.objectId, "", ""},
                      "expected an array of components, got " + Show(*it));
            } else {
                for (const json& c : *it) BuildComponent(c, *go, s);
            }
        }
        if (auto it = j.find("children"); it != j.end())
            BuildObjects(*it, scene, &go->transform(), s);
        return go;
    }

    // Pass 2 -------------------------------------------------------------------------------

    void QueueFields(const Site& s, const TypeInfo& type, void* instance, const json& fields) {
        _jobs.push_back({s, &type, instance, &fields});
    }

    void ApplyFields() {
        // Field values may load prefabs whose own loaders queue nothing here; the list is
        // stable while it is walked.
        for (std::size_t i = 0; i < _jobs.size(); ++i) {
            const FieldJob& job = _jobs[i];
            ApplyFieldsOf(*job.type, job.instance, *job.fields, job.site, "");
        }
        _jobs.clear();
    }

    void ReadSettings(const json& settings, Scene& scene) {
        if (!settings.is_object()) {
            Error({"", "", "", "settings"}, "expected an object of numbers, got " + Show(settings));
            return;
        }
        for (auto& [key, value] : settings.items()) {
            if (IsComment(key)) continue;
            if (!value.is_number())
                Error({"", "", "", "settings." + key}, "expected a number, got " + Show(value));
            else
                scene.SetSetting(key, value.get<float>());
        }
    }

private:
    struct FieldJob {
        Site site;
        const TypeInfo* type;
        void* instance;
        const json* fields;
    };

    void RegisterId(const std::string& id, GameObject& go, const Site& s) {
        if (id.empty()) return;
        go.SetDataId(id);
        auto [it, inserted] = _ids.emplace(id, &go);
        if (!inserted)
            Error(s, "duplicate id " + Quote(id) + " (already used by object " +
                         Quote(it->second->name()) + ")");
    }

    void ApplyObjectProperties(const json& j, GameObject& go, const Site& s) {
        if (auto it = j.find("layer"); it != j.end()) {
            Site fs = s;
            fs.field = "layer";
            if (it->is_string()) {
                int layer = LayerMask::NameToLayer(it->get_ref<const std::string&>());
                if (layer < 0)
                    Error(fs, "unknown layer " + Show(*it));
                else
                    go.SetLayer(layer);
            } else if (it->is_number_integer()) {
                auto layer = it->get<long long>();
                if (layer < 0 || layer >= LayerCount)
                    Error(fs, "layer numbers run from 0 to 31, got " + Show(*it));
                else
                    go.SetLayer(static_cast<int>(layer));
            } else {
                Error(fs, "expected a layer name or number, got " + Show(*it));
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean())
                go.SetActive(it->get<bool>());
            else
                Error({s.object, s.objectId, "", "active"}, "expected a boolean, got " + Show(*it));
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string())
                go.SetTag(it->get<std::string>());
            else
                Error({s.object, s.objectId, "", "tag"}, "expected a string, got " + Show(*it));
        }
    }

    static bool Numbers(const json& v, std::size_t n, float* out) {
        if (!v.is_array() || v.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }

    // Three Euler angles in degrees, or four numbers x, y, z, w.
    static std::optional<Quaternion> ReadRotation(const json& v) {
        float n[4];
        if (Numbers(v, 3, n)) return Mathf::Euler(n[0], n[1], n[2]);
        if (Numbers(v, 4, n)) {
            Quaternion q;
            q.x = n[0];
            q.y = n[1];
            q.z = n[2];
            q.w = n[3];
            float len = glm::length(q);
            if (!(len > 1e-6f) || !std::isfinite(len)) return std::nullopt;
            return q / len;
        }
        return std::nullopt;
    }

    void ReadTransform(const json& t, GameObject& go, const Site& s) {
        Site ts = s;
        ts.field = "transform";
        if (!t.is_object()) {
            Error(ts, "expected an object, got " + Show(t));
            return;
        }
        CheckKeys(t, TransformKeys, ts, "a transform");
        Transform& tr = go.transform();
        float n[3];
        if (auto it = t.find("position"); it != t.end()) {
            if (Numbers(*it, 3, n))
                tr.SetLocalPosition({n[0], n[1], n[2]});
            else
                Error({s.object, s.objectId, "", "transform.position"},
                      "expected an array of 3 numbers, got " + Show(*it));
        }
        if (auto it = t.find("rotation"); it != t.end()) {
            if (auto q = ReadRotation(*it))
                tr.SetLocalRotation(*q);
            else
                Error({s.object, s.objectId, "", "transform.rotation"},
                      "expected an array of 3 Euler angles in degrees, got " + Show(*it));
        }
        if (auto it = t.find("scale"); it != t.end()) {
            if (it->is_number())
                tr.SetLocalScale(Vector3(it->get<float>()));
            else if (Numbers(*it, 3, n))
                tr.SetLocalScale({n[0], n[1], n[2]});
            else
                Error({s.object, s.objectId, "", "transform.scale"},
                      "expected a number or an array of 3 numbers, got " + Show(*it));
        }
    }

    const TypeInfo* ComponentType(const json& typeName, const Site& s) {
        if (!typeName.is_string()) {
            Error(s, "expected a component type name, got " + Show(typeName));
            return nullptr;
        }
        const std::string& name = typeName.get_ref<const std::string&>();
        const TypeInfo* t = FindType(name);
        if (!t) {
            Error(s, "unknown component type " + Quote(name));
            return nullptr;
        }
        if (t->category != TypeInfo::Category::Component) {
            Error(s, Quote(name) + " is " + std::string(CategoryName(t->category)) +
                         ", not a component type");
            return nullptr;
        }
        return t;
    }

    void BuildComponent(const json& c, GameObject& go, const Site& s) {
        Site cs = s;
        if (!c.is_object()) {
            Error(cs, "expected a component entry, got " + Show(c));
            return;
        }
        auto typeIt = c.find("type");
        if (typeIt == c.end()) {
            Error(cs, "a component entry needs a \"type\"");
            return;
        }
        if (typeIt->is_string()) cs.component = typeIt->get<std::string>();
        CheckKeys(c, ComponentKeys, cs, "a component");
        const TypeInfo* type = ComponentType(*typeIt, cs);
        if (!type) return;
        if (!type->createComponent) {
            Error(cs, Quote(type->name) + " is abstract and cannot be added to an object");
            return;
        }
        std::unique_ptr<Component> made = type->createComponent();
        if (auto it = c.find("enabled"); it != c.end()) {
            if (it->is_boolean())
                made->SetEnabled(it->get<bool>());
            else
                Error({cs.object, cs.objectId, cs.component, "enabled"},
                      "expected a boolean, got " + Show(*it));
        }
        Component* added = go.AddComponent(std::move(made));
        if (auto it = c.find("fields"); it != c.end())
            QueueFields(cs, *type, type->fromComponent(added), *it);
    }

    GameObject* BuildInstance(const json& j, Scene& scene, Transform* parent, Site s) {
        const json& prefab = j["prefab"];
        if (prefab.is_string()) s.object = prefab.get<std::string>();
        CheckKeys(j, InstanceKeys, s, "a prefab instance");
        GameObject* tmpl = nullptr;
        std::string prefabName;
        if (!prefab.is_string()) {
            Error({s.object, s.objectId, "", "prefab"},
                  "expected a prefab name, got " + Show(prefab));
        } else {
            prefabName = prefab.get<std::string>();
            tmpl = RequirePrefab(prefabName, s, true);
        }
        GameObject* go;
        if (tmpl) {
            CloneMap map;
            go = CloneHierarchy(*tmpl, scene, parent, map);
            RemapReferences(map);
            s.object = go->name();
        } else {
            // A stand-in keeps references to the instance from adding errors of their own.
            go = scene.CreateObject(prefabName.empty() ? "GameObject" : prefabName, parent);
        }
        RegisterId(s.objectId, *go, s);
        if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, *go, s);
        if (auto it = j.find("overrides"); tmpl && it != j.end()) ApplyOverrides(*it, *go, s);
        return go;
    }

    void ApplyOverrides(const json& ov, GameObject& go, Site s) {
        if (!ov.is_object()) {
            Error({s.object, s.objectId, "", "overrides"}, "expected an object, got " + Show(ov));
            return;
        }
        CheckKeys(ov, OverrideKeys, s, "overrides");
        if (auto it = ov.find("name"); it != ov.end()) {
            if (it->is_string()) {
                go.SetName(it->get<std::string>());
                s.object = go.name();
            } else {
                Error({s.object, s.objectId, "", "name"}, "expected a string, got " + Show(*it));
            }
        }
        ApplyObjectProperties(ov, go, s);
        if (auto it = ov.find("components"); it != ov.end()) {
            if (!it->is_object()) {
                Error(s, "expected an object of component overrides, got " + Show(*it));
            } else {
                for (auto& [typeName, fields] : it->items()) {
                    if (IsComment(typeName)) continue;
                    Site cs = s;
                    cs.component = typeName;
                    const TypeInfo* type = ComponentType(json(typeName), cs);
                    if (!type) continue;
                    Component* c = FirstComponentOf(go, *type);
                    if (!c) {
                        Error(cs,
                              "the object has no " + Quote(typeName) + " component to override");
                        continue;
                    }
                    QueueFields(cs, *type, type->fromComponent(c), fields);
                }
            }
        }
        if (auto it = ov.find("children"); it != ov.end()) {
            if (!it->is_object()) {
                Error(s, "expected an object of child overrides, got " + Show(*it));
            } else {
                for (auto& [path, childOv] : it->items()) {
                    if (IsComment(path)) continue;
                    Transform* child = path.empty() ? nullptr : go.transform().Find(path);
                    if (!child) {
                        Error(s, "the prefab instance has no child " + Quote(path));
                        continue;
                    }
                    Site cs;
                    cs.object = child->gameObject().name();
                    cs.objectId = s.objectId.empty() ? "" : s.objectId + "/" + path;
                    ApplyOverrides(childOv, child->gameObject(), cs);
                }
            }
        }
    }

    void ApplyFieldsOf(const TypeInfo& type, void* instance, const json& fields, const Site& s,
                       const std::string& prefix) {
        if (!fields.is_object()) {
            Site fs = s;
            if (!prefix.empty()) fs.field = prefix;
            Error(fs, "expected an object of fields, got " + Show(fields));
            return;
        }
        for (auto& [key, value] : fields.items()) {
            if (IsComment(key)) continue;
            Site fs = s;
            fs.field = prefix.empty() ? key : prefix + "." + key;
            const FieldInfo* f = type.FindField(key);
            if (!f) {
                std::vector<std::string_view> names;
                for (const FieldInfo& known : type.fields) names.push_back(known.name);
                Error(fs, "unknown field; " + type.name +
                              (names.empty() ? " has no designer fields" : " has " + Join(names)));
                continue;
            }
            ReadValue(*f, f->address(instance), value, fs);
        }
    }

    void WrongType(const FieldInfo& f, const json& v, const Site& s) {
        Error(s, "expected " + std::string(ToString(f.kind)) + ", got " + Show(v));
    }

    void ReadValue(const FieldInfo& f, void* m, const json& v, const Site& s) {
        switch (f.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return WrongType(f, v, s);
                *static_cast<bool*>(m) = v.get<bool>();
                return;
            case FieldKind::Int: {
                if (!v.is_number_integer()) return WrongType(f, v, s);
                bool fits = v.is_number_unsigned()
                                ? v.get<unsigned long long>() <= INT_MAX
                                : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
                if (!fits) return Error(s, "the integer " + Show(v) + " is out of range");
                *static_cast<int*>(m) = v.get<int>();
                return;
            }
            case FieldKind::Float:
                if (!v.is_number()) return WrongType(f, v, s);
                *static_cast<float*>(m) = v.get<float>();
                return;
            case FieldKind::String:
                if (!v.is_string()) return WrongType(f, v, s);
                *static_cast<std::string*>(m) = v.get<std::string>();
                return;
            case FieldKind::Enum:
                return ReadEnum(f, m, v, s);
            case FieldKind::Vector2: {
                float n[2];
                if (!Numbers(v, 2, n)) return WrongType(f, v, s);
                *static_cast<Vector2*>(m) = {n[0], n[1]};
                return;
            }
            case FieldKind::Vector3: {
                float n[3];
                if (!Numbers(v, 3, n)) return WrongType(f, v, s);
                *static_cast<Vector3*>(m) = {n[0], n[1], n[2]};
                return;
            }
            case FieldKind::Quaternion: {
                auto q = ReadRotation(v);
                if (!q) return WrongType(f, v, s);
                *static_cast<Quaternion*>(m) = *q;
                return;
            }
            case FieldKind::Color: {
                auto c = ReadColor(v);
                if (!c) return WrongType(f, v, s);
                *static_cast<Color*>(m) = *c;
                return;
            }
            case FieldKind::ObjectRef: {
                auto& ref = *static_cast<Ref<GameObject>*>(m);
                if (v.is_null()) return ref.reset();
                if (!v.is_string()) return WrongType(f, v, s);
                if (GameObject* go = ResolveObject(v, s, ToString(f.kind))) ref = go;
                return;
            }
            case FieldKind::ComponentRef:
                return ReadComponentRef(f, m, v, s);
            case FieldKind::AssetRef:
                return ReadAssetRef(f, m, v, s);
            case FieldKind::SceneEvent:
                return ReadEvent(*static_cast<SceneEvent*>(m), v, s);
            case FieldKind::Struct: {
                if (!v.is_object()) return WrongType(f, v, s);
                Site base = s;
                base.field.clear();
                return ApplyFieldsOf(*f.structType(), m, v, base, s.field);
            }
            case FieldKind::List: {
                if (!v.is_array()) return WrongType(f, v, s);
                f.listResize(m, v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    Site es = s;
                    es.field += "[" + std::to_string(i) + "]";
                    ReadValue(*f.element, f.listAt(m, i), v[i], es);
                }
                return;
            }
        }
    }

    void ReadEnum(const FieldInfo& f, void* m, const json& v, const Site& s) {
        const EnumInfo& e = *f.enumInfo;
        auto members = [&e] {
            std::vector<std::string_view> names;
            for (auto& [n, value] : e.members) names.push_back(n);
            return Join(names);
        };
        if (v.is_string()) {
            const int* value = e.ValueOf(v.get_ref<const std::string&>());
            if (!value)
                return Error(s, Show(v) + " is not a member of " + e.name + " (" + members() + ")");
            return f.setEnum(m, *value);
        }
        if (v.is_number_integer()) {
            long long value = v.get<long long>();
            if (value < INT_MIN || value > INT_MAX || !e.NameOf(static_cast<int>(value)))
                return Error(s, Show(v) + " is not a member of " + e.name + " (" + members() + ")");
            return f.setEnum(m, static_cast<int>(value));
        }
        WrongType(f, v, s);
    }

    static std::optional<Color> ReadColor(const json& v) {
        float n[4];
        if (Numbers(v, 3, n)) return Color(n[0], n[1], n[2]);
        if (Numbers(v, 4, n)) return Color(n[0], n[1], n[2], n[3]);
        if (!v.is_string()) return std::nullopt;
        const std::string& hex = v.get_ref<const std::string&>();
        if (!hex.starts_with("#") || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            int byte = 0;
            for (char ch : {hex[i + 1], hex[i + 2]}) {
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) return std::nullopt;
                byte = byte * 16 + d;
            }
            c[i / 2] = static_cast<float>(byte) / 255.0f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }

    // "@id", "@id/Child/Path" or "prefab:Name". Reports the problem and returns null when the
    // reference does not resolve.
    GameObject* ResolveObject(const json& v, const Site& s, std::string_view expected) {
        const std::string& ref = v.get_ref<const std::string&>();
        if (ref.starts_with("@")) {
            if (!_objectRefs) {
                Error(s, "an asset cannot refer to scene objects (" + Show(v) +
                             "); refer to a prefab (\"prefab:Name\")");
                return nullptr;
            }
            std::string_view rest = std::string_view(ref).substr(1);
            std::size_t slash = rest.find('/');
            std::string id(rest.substr(0, slash));
            auto it = _ids.find(id);
            if (it == _ids.end()) {
                Error(s, "dangling reference " + Show(v) + ": no object in this file has the id " +
                             Quote(id));
                return nullptr;
            }
            GameObject* go = it->second;
            if (slash == std::string_view::npos) return go;
            std::string_view path = rest.substr(slash + 1);
            Transform* child = path.empty() ? nullptr : go->transform().Find(path);
            if (!child) {
                Error(s, "dangling reference " + Show(v) + ": " + Describe(*go, id) +
                             " has no child " + Quote(path));
                return nullptr;
            }
            return &child->gameObject();
        }
        if (ref.starts_with("prefab:")) return RequirePrefab(ref.substr(7), s, false);
        Error(s, "expected " + std::string(expected) + ", got " + Show(v));
        return nullptr;
    }

    GameObject* RequirePrefab(const std::string& name, const Site& s, bool forInstance) {
        if (!ValidDataName(name)) {
            Error(s, "bad prefab name " + Quote(name));
            return nullptr;
        }
        PrefabEntry& e = _lib.Prefab(name);
        if (e.loading) {
            // A prefab may point at its own template (a spawner of its kind), but it cannot
            // contain itself.
            if (!forInstance && e.root) return e.root;
            Error(s, "prefab " + Quote(name) + " contains an instance of itself");
            return nullptr;
        }
        if (e.missing) {
            Error(s, "missing prefab " + Quote(name) + " (no prefabs/" + name + ".json)");
            return nullptr;
        }
        if (!e.errors.empty()) {
            if (_reported.insert("prefab:" + name).second)
                errors.insert(errors.end(), e.errors.begin(), e.errors.end());
            Error(s, "prefab " + Quote(name) + " has errors");
            return nullptr;
        }
        return e.root;
    }

    const Asset* RequireAsset(const std::string& path, const Site& s) {
        if (!ValidDataName(path)) {
            Error(s, "bad asset path " + Quote(path));
            return nullptr;
        }
        AssetEntry& e = _lib.AssetAt(path);
        if (e.loading) {
            // Assets may refer to each other; the one being read is already made.
            if (e.asset) return e.asset.get();
            Error(s, "asset " + Quote(path) + " refers to itself before it is made");
            return nullptr;
        }
        if (e.missing) {
            Error(s, "missing asset " + Quote(path) + " (no assets/" + path + ".json)");
            return nullptr;
        }
        if (!e.errors.empty()) {
            if (_reported.insert("asset:" + path).second)
                errors.insert(errors.end(), e.errors.begin(), e.errors.end());
            Error(s, "asset " + Quote(path) + " has errors");
            return nullptr;
        }
        return e.asset.get();
    }

    void ReadComponentRef(const FieldInfo& f, void* m, const json& v, const Site& s) {
        if (v.is_null()) {
            f.setComponent(m, nullptr);
            return;
        }
        if (!v.is_string()) return WrongType(f, v, s);
        GameObject* go = ResolveObject(v, s, ToString(f.kind));
        if (!go) return;
        const TypeInfo* target = f.targetType();
        Component* c = FirstComponentOf(*go, *target);
        if (!c || !f.setComponent(m, c)) {
            Error(s, "wrong reference " + Show(v) + ": " + Describe(*go, "") + " has no " +
                         Quote(target->name) + " component");
        }
    }

    void ReadAssetRef(const FieldInfo& f, void* m, const json& v, const Site& s) {
        if (v.is_null()) {
            f.setAsset(m, nullptr);
            return;
        }
        if (!v.is_string() || !v.get_ref<const std::string&>().starts_with("asset:"))
            return WrongType(f, v, s);
        std::string path = v.get<std::string>().substr(6);
        const Asset* asset = RequireAsset(path, s);
        if (!asset) return;
        if (!f.setAsset(m, asset)) {
            const TypeInfo* actual = asset->GetTypeInfo();
            Error(s, "wrong reference " + Show(v) + ": the asset is " +
                         (actual ? "a " + actual->name : std::string("of an unregistered type")) +
                         ", not a " + f.targetType()->name);
        }
    }

    std::optional<EventArg> ReadArg(const MethodInfo& method, const json* arg, const Site& s) {
        auto wrong = [&](const json& v) {
            Error(s, "method " + Quote(method.name) + " takes " + std::string(ArgName(method.arg)) +
                         ", got " + Show(v));
            return std::nullopt;
        };
        if (method.arg == ArgKind::None) {
            if (arg && !arg->is_null()) return wrong(*arg);
            return EventArg{};
        }
        if (!arg) {
            Error(s, "method " + Quote(method.name) +
                         " needs an argument: " + std::string(ArgName(method.arg)));
            return std::nullopt;
        }
        switch (method.arg) {
            case ArgKind::Bool:
                if (!arg->is_boolean()) return wrong(*arg);
                return EventArg{arg->get<bool>()};
            case ArgKind::Int:
                if (!arg->is_number_integer() || arg->get<long long>() < INT_MIN ||
                    arg->get<long long>() > INT_MAX)
                    return wrong(*arg);
                return EventArg{arg->get<int>()};
            case ArgKind::Float:
                if (!arg->is_number()) return wrong(*arg);
                return EventArg{arg->get<float>()};
            case ArgKind::String:
                if (!arg->is_string()) return wrong(*arg);
                return EventArg{arg->get<std::string>()};
            case ArgKind::Object: {
                if (arg->is_null()) return EventArg{Ref<GameObject>()};
                if (!arg->is_string()) return wrong(*arg);
                GameObject* go = ResolveObject(*arg, s, ArgName(method.arg));
                if (!go) return std::nullopt;
                return EventArg{Ref<GameObject>(go)};
            }
            case ArgKind::None:
                break;
        }
        return std::nullopt;
    }

    void ReadEvent(SceneEvent& event, const json& v, const Site& s) {
        if (!v.is_array()) {
            Error(s,
                  "expected " + std::string(ToString(FieldKind::SceneEvent)) + ", got " + Show(v));
            return;
        }
        std::vector<SceneEvent::Binding> bindings;
        for (std::size_t i = 0; i < v.size(); ++i) {
            Site bs = s;
            bs.field += "[" + std::to_string(i) + "]";
            if (auto b = ReadBinding(v[i], bs)) bindings.push_back(std::move(*b));
        }
        event.bindings = std::move(bindings);
    }

    std::optional<SceneEvent::Binding> ReadBinding(const json& b, const Site& s) {
        if (!b.is_object()) {
            Error(s, "expected an event binding {\"target\", \"method\"}, got " + Show(b));
            return std::nullopt;
        }
        CheckKeys(b, BindingKeys, s, "an event binding");
        auto target = b.find("target");
        auto method = b.find("method");
        if (target == b.end() || !target->is_string() ||
            !target->get_ref<const std::string&>().starts_with("@")) {
            Error(s, "an event binding needs a \"target\" object of this file (\"@id\")");
            return std::nullopt;
        }
        if (method == b.end() || !method->is_string()) {
            Error(s, "an event binding needs a \"method\" name");
            return std::nullopt;
        }
        GameObject* go = ResolveObject(*target, s, "an object reference (\"@id\")");
        if (!go) return std::nullopt;
        const std::string& methodName = method->get_ref<const std::string&>();
        const std::string targetRef = target->get<std::string>();
        SceneEvent::Binding out;
        if (auto comp = b.find("component"); comp != b.end()) {
            const TypeInfo* type = ComponentType(*comp, s);
            if (!type) return std::nullopt;
            Component* c = FirstComponentOf(*go, *type);
            if (!c) {
                Error(s, "object " + Quote(go->name()) + " (" + targetRef + ") has no " +
                             Quote(type->name) + " component");
                return std::nullopt;
            }
            out.target = c;
            out.type = type;
            out.method = type->FindMethod(methodName);
            if (!out.method) {
                std::vector<std::string_view> names;
                for (const MethodInfo& known : type->methods) names.push_back(known.name);
                Error(s, "unknown method " + Quote(methodName) + "; " + type->name +
                             (names.empty() ? " has no event methods" : " has " + Join(names)));
                return std::nullopt;
            }
        } else {
            for (auto& c : go->components()) {
                const TypeInfo* type = c->GetTypeInfo();
                if (!type) continue;
                if (const MethodInfo* found = type->FindMethod(methodName)) {
                    out.target = c.get();
                    out.type = type;
                    out.method = found;
                    break;
                }
            }
            if (!out.method) {
                Error(s, "unknown method " + Quote(methodName) + ": no component of object " +
                             Quote(go->name()) + " (" + targetRef + ") has it");
                return std::nullopt;
            }
        }
        auto arg = b.find("arg");
        auto value = ReadArg(*out.method, arg == b.end() ? nullptr : &*arg, s);
        if (!value) return std::nullopt;
        out.arg = std::move(*value);
        return out;
    }

    ContentLibrary& _lib;
    std::string _file;
    bool _objectRefs;
    std::unordered_map<std::string, GameObject*> _ids;
    std::vector<FieldJob> _jobs;
    std::set<std::string> _reported;  // broken prefabs and assets whose errors are listed
};

std::unique_ptr<Scene> LoadSceneWith(ContentLibrary& lib, const fs::path& file,
                                     const std::string& display, std::string name, int buildIndex) {
    FileLoader loader(lib, display, true);
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    if (auto doc = loader.ReadFile(file)) {
        if (!doc->is_object()) {
            loader.Error({}, "expected a scene object {\"objects\": [...]}, got " + Show(*doc));
        } else {
            loader.CheckKeys(*doc, SceneKeys, {}, "a scene");
            if (auto it = doc->find("name"); it != doc->end() && !it->is_string())
                loader.Error({"", "", "", "name"}, "expected a string, got " + Show(*it));
            if (auto it = doc->find("settings"); it != doc->end()) loader.ReadSettings(*it, *scene);
            if (auto it = doc->find("objects"); it != doc->end())
                loader.BuildObjects(*it, *scene, nullptr, {});
            loader.ApplyFields();
        }
    }
    if (!loader.errors.empty()) throw DataLoadError(std::move(loader.errors));
    return scene;
}

std::vector<SceneEntry> ReadBuildList(const fs::path& file, const std::string& display,
                                      std::vector<DataError>& errors) {
    ContentLibrary none(fs::path{});
    FileLoader loader(none, display, false);
    std::vector<SceneEntry> out;
    auto doc = loader.ReadFile(file);
    if (doc && (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())) {
        loader.Error({}, "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
        doc.reset();
    }
    if (doc) {
        loader.CheckKeys(*doc, BuildListKeys, {}, "the build list");
        const json& scenes = (*doc)["scenes"];
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const json& e = scenes[i];
            Site s;
            s.field = "scenes[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
                e["name"].get_ref<const std::string&>().empty() || !e.contains("file") ||
                !e["file"].is_string() || e["file"].get_ref<const std::string&>().empty()) {
                loader.Error(
                    s,
                    "expected {\"name\": \"...\", \"file\": \"scenes/....json\"}, got " + Show(e));
                continue;
            }
            loader.CheckKeys(e, BuildEntryKeys, s, "a build list entry");
            SceneEntry entry{e["name"].get<std::string>(), e["file"].get<std::string>()};
            for (const SceneEntry& earlier : out)
                if (earlier.name == entry.name)
                    loader.Error(s, "the scene name " + Quote(entry.name) +
                                        " is used twice; loading by name needs unique names");
            out.push_back(std::move(entry));
        }
    }
    errors.insert(errors.end(), loader.errors.begin(), loader.errors.end());
    return out;
}

ContentLibrary& Global() {
    static ContentLibrary library{std::nullopt};
    return library;
}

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

}  // namespace

PrefabEntry& ContentLibrary::Prefab(const std::string& name) {
    if (auto it = _prefabs.find(name); it != _prefabs.end()) return *it->second;
    PrefabEntry& e = *(_prefabs[name] = std::make_unique<PrefabEntry>());
    const fs::path root = Root();
    const fs::path file = root / "prefabs" / (name + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        e.missing = true;
        return e;
    }
    e.loading = true;
    e.scene = std::make_unique<Scene>(name, -1, true);
    FileLoader loader(*this, DisplayPath(file, root), true);
    if (auto doc = loader.ReadFile(file)) {
        if (!doc->is_object() || !doc->contains("root")) {
            loader.Error({},
                         "expected a prefab {\"name\": ..., \"root\": {...}}, got " + Show(*doc));
        } else {
            loader.CheckKeys(*doc, PrefabKeys, {}, "a prefab");
            std::string shortName = name.substr(name.rfind('/') + 1);
            if (auto it = doc->find("name"); it != doc->end()) {
                if (!it->is_string())
                    loader.Error({"", "", "", "name"}, "expected a string, got " + Show(*it));
                else if (it->get_ref<const std::string&>() != shortName)
                    loader.Error({"", "", "", "name"}, "the prefab is named " + Show(*it) +
                                                           " but its file says " +
                                                           Quote(shortName));
            }
            const json& root = (*doc)["root"];
            if (root.is_object() && root.contains("prefab")) {
                loader.Error({"", "", "", "root"},
                             "a prefab's root must be an object entry, not a prefab instance");
            } else {
                e.root = loader.BuildObject(root, *e.scene, nullptr, {}, shortName);
                loader.ApplyFields();
            }
        }
    }
    e.loading = false;
    e.errors = std::move(loader.errors);
    if (!e.errors.empty()) {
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
    if (auto doc = loader.ReadFile(file)) {
        if (!doc->is_object() || !doc->contains("type")) {
            loader.Error({},
                         "expected an asset {\"type\": ..., \"fields\": {...}}, got " + Show(*doc));
        } else {
            loader.CheckKeys(*doc, AssetKeys, {}, "an asset");
            const json& typeName = (*doc)["type"];
            const TypeInfo* type =
                typeName.is_string() ? FindType(typeName.get<std::string>()) : nullptr;
            Site s;
            s.component = typeName.is_string() ? typeName.get<std::string>() : "";
            if (!typeName.is_string())
                loader.Error({"", "", "", "type"},
                             "expected an asset type name, got " + Show(typeName));
            else if (!type)
                loader.Error(s, "unknown asset type " + Show(typeName));
            else if (type->category != TypeInfo::Category::Asset)
                loader.Error(s, Quote(type->name) + " is " +
                                    std::string(CategoryName(type->category)) +
                                    ", not an asset type");
            else if (!type->createAsset)
                loader.Error(s, Quote(type->name) + " is abstract and cannot be made");
            else {
                e.asset = type->createAsset();
                Identify(*e.asset, path);
                if (auto it = doc->find("fields"); it != doc->end())
                    loader.QueueFields(s, *type, type->fromAsset(e.asset.get()), *it);
                loader.ApplyFields();
            }
        }
    }
    e.loading = false;
    e.errors = std::move(loader.errors);
    // A failed asset stays allocated: another asset read in the same pass may point at it.
    return e;
}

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

std::vector<SceneEntry> LoadBuildList(const fs::path& scenesJson) {
    std::vector<DataError> errors;
    auto list =
        ReadBuildList(scenesJson, DisplayPath(scenesJson, scenesJson.parent_path()), errors);
    if (!errors.empty()) throw DataLoadError(std::move(errors));
    return list;
}

std::unique_ptr<Scene> LoadSceneFile(const fs::path& file, std::string name, int buildIndex) {
    return LoadSceneWith(Global(), file, DisplayPath(file, ContentRoot()), std::move(name),
                         buildIndex);
}

World::SceneBuilder ContentSceneBuilder() {
    return [](const SceneEntry& entry, int buildIndex) {
        return LoadSceneFile(ContentRoot() / entry.file, entry.name, buildIndex);
    };
}

const GameObject* LoadPrefab(std::string_view name) {
    std::string n(name);
    if (!ValidDataName(n))
        throw DataLoadError({{"", "", "", "", "", "bad prefab name '" + n + "'"}});
    PrefabEntry& e = Global().Prefab(n);
    if (e.missing)
        throw DataLoadError(
            {{"prefabs/" + n + ".json", "", "", "", "", "missing prefab '" + n + "'"}});
    if (!e.errors.empty()) throw DataLoadError(e.errors);
    if (!e.root)
        throw DataLoadError({{"prefabs/" + n + ".json", "", "", "", "",
                              "prefab '" + n + "' is still being read (it refers to itself)"}});
    return e.root;
}

void ClearDataCaches() {
    Global().Clear();
}

const Asset* AssetDatabase::Load(std::string_view path) {
    std::string p(path);
    if (!ValidDataName(p))
        throw DataLoadError({{"", "", "", "", "", "bad asset path '" + p + "'"}});
    AssetEntry& e = Global().AssetAt(p);
    if (e.missing)
        throw DataLoadError(
            {{"assets/" + p + ".json", "", "", "", "", "missing asset '" + p + "'"}});
    if (!e.errors.empty()) throw DataLoadError(e.errors);
    return e.asset.get();
}

const Asset* AssetDatabase::Add(std::string path, std::unique_ptr<Asset> asset) {
    return Global().Add(std::move(path), std::move(asset));
}

const Asset* AssetDatabase::Find(std::string_view path) {
    return Global().Find(path);
}

void AssetDatabase::Clear() {
    Global().Clear();
}

std::vector<DataError> ValidateContent(const fs::path& root) {
    std::vector<DataError> errors;
    ContentLibrary library{root};

    struct SceneFile {
        fs::path path;
        std::string name;
        int buildIndex;
    };
    std::vector<SceneFile> scenes;
    std::set<fs::path> seen;
    const fs::path listFile = root / "scenes.json";
    std::vector<SceneEntry> list = ReadBuildList(listFile, "scenes.json", errors);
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
    for (const SceneFile& s : scenes) {
        try {
            LoadSceneWith(library, s.path, DisplayPath(s.path, root), s.name, s.buildIndex);
        } catch (const DataLoadError& e) {
            errors.insert(errors.end(), e.errors.begin(), e.errors.end());
        }
    }
    for (const fs::path& file : JsonFilesUnder(root / "prefabs")) {
        PrefabEntry& e = library.Prefab(NameUnder(file, root / "prefabs"));
        errors.insert(errors.end(), e.errors.begin(), e.errors.end());
    }
    for (const fs::path& file : JsonFilesUnder(root / "assets")) {
        AssetEntry& e = library.AssetAt(NameUnder(file, root / "assets"));
        errors.insert(errors.end(), e.errors.begin(), e.errors.end());
    }

    // A broken prefab or asset is reported by everything that uses it; list it once.
    std::vector<DataError> unique;
    std::set<std::string> shown;
    for (DataError& e : errors)
        if (shown.insert(e.ToString()).second) unique.push_back(std::move(e));
    return unique;
}

}  // namespace engine
