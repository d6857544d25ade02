/*
 * Turns JSON text into scenes and build lists, collecting mistakes with their place in the file
 * instead of stopping at the first. A scene is loaded in two passes: the first creates objects,
 * prefab clones and components, registers ids and queues each component's field values; the second
 * applies that queue, when the ids of the whole file are known. Prefab and asset references go
 * through the shared ContentLibrary, whose entries carry their own errors. The scene loaders throw
 * if anything was recorded, while the build list readers hand the errors back beside the entries
 * they could read.
 */
#include "platform/data/FileLoader.h"

#include <climits>
#include <fstream>
#include <iterator>

#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonText.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"

namespace engine {

namespace fs = std::filesystem;
using namespace loading;

namespace {
// Each set lists the keys one kind of entry may hold. CheckKeys reports the rest, so a new key has
// to be added here as well as to the code that reads it.
const KeySet SceneKeys{"name", "settings", "objects"};
const KeySet ObjectKeys{"id",  "name",      "layer",      "active",
                        "tag", "transform", "components", "children"};
// An entry with a "prefab" key is checked against this set instead of ObjectKeys, so "name",
// "layer" or "components" beside "prefab" is an error; such changes go inside "overrides".
const KeySet InstanceKeys{"id", "prefab", "transform", "overrides"};
// There is no "transform" here: only the root of an instance can be placed, through the instance's
// own "transform" key.
const KeySet OverrideKeys{"name", "active", "layer", "tag", "components", "children"};
const KeySet ComponentKeys{"type", "enabled", "fields"};
const KeySet TransformKeys{"position", "rotation", "scale"};
const KeySet BuildListKeys{"scenes"};
const KeySet BuildEntryKeys{"name", "file"};
// Colour settings are a closed list, whereas a numeric setting may have any name that does not end
// in "Color".
const KeySet SceneColorKeys{"skyColor", "fogColor", "lightColor", "ambientColor"};
}  // namespace

// Recording an error does not stop the load. Callers go on with a fallback or skip the entry, so
// one run can report many mistakes; the entry points at the end of the file decide what a
// non-empty list means.
void FileLoader::Error(const Site& s, std::string message) {
    errors.push_back({_file, s.object, s.objectId, s.component, s.field, std::move(message)});
}

// Returns nothing after recording an error when the file is absent, too large or cannot be opened.
// The scene and list builders take an empty result to mean that there is nothing left to build.
std::optional<json> FileLoader::ReadFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Error({}, "no such file");
        return std::nullopt;
    }
    // No content file comes near this; a larger one is a mistake, not a level.
    constexpr std::uintmax_t MaxBytes = 16u << 20;
    // 16u << 20 is 16,777,216 bytes; a file of exactly that size still passes. The check comes
    // before the read so that an oversized file is never pulled into memory.
    if (fs::file_size(path, ec) > MaxBytes) {
        Error({}, "the file is larger than 16 MiB");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit and is caught here. An empty
    // file opens normally and goes on to the parser as empty text.
    if (!in && !in.eof()) {
        Error({}, "the file cannot be read");
        return std::nullopt;
    }
    return ParseText(text);
}

// The path of each text problem is put in the site's field slot, as no object is known yet. The
// document is returned even when there were problems; building then continues, and the recorded
// errors still make a scene load fail.
std::optional<json> FileLoader::ParseText(std::string_view text) {
    std::vector<TextProblem> problems;
    std::optional<json> doc = ParseJsonText(text, problems);
    for (TextProblem& p : problems) Error({"", "", "", std::move(p.path)}, std::move(p.message));
    return doc;
}

// Reports keys outside the allowed set but removes nothing, so callers still read the keys they
// know. Comment keys are let through here, and loops that walk free-form keys must skip them
// themselves.
void FileLoader::CheckKeys(const json& j, const KeySet& allowed, const Site& s,
                           std::string_view what) {
    for (auto& [key, value] : j.items()) {
        if (allowed.count(key) || IsComment(key)) continue;
        std::vector<std::string_view> names(allowed.begin(), allowed.end());
        Error(s, "unknown key " + Quote(key) + " in " + std::string(what) +
                     " (known: " + Join(names) + ")");
    }
}

// Pass 1 -----------------------------------------------------------------------------------

void FileLoader::BuildObjects(const json& list, Scene& scene, Transform* parent,
                              const Site& where) {
    // Used for the top level, where parent is null, and for each "children" array, so objects nest
    // to the depth of the document.
    if (!list.is_array()) {
        Error(where, "expected an array of objects, got " + Show(list));
        return;
    }
    for (const json& entry : list) BuildObject(entry, scene, parent, where);
}

// Returns null only when the entry is not a JSON object. After any other mistake an object is
// still made, so that its children and later references are checked in the same run.
GameObject* FileLoader::BuildObject(const json& j, Scene& scene, Transform* parent,
                                    const Site& where, std::string defaultName) {
    if (!j.is_object()) {
        Error(where, "expected an object entry, got " + Show(j));
        return nullptr;
    }
    Site s;
    std::string id;
    // An id must not contain '/', because ResolveObject cuts "@id/path" at the first slash. A
    // rejected id stays empty, and the object is then built but not registered.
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
    // Set before the prefab branch, because BuildInstance registers the instance under the id in
    // the site it is given.
    s.objectId = id;
    // An instance is named after its prefab (or its overrides); a "name" key is flagged.
    if (j.contains("prefab")) return BuildInstance(j, scene, parent, s);

    // The name falls back to the id, then to defaultName. With id "door1" and no name, the object
    // is called "door1". If all three are empty, the error is recorded and a fixed name lets
    // building continue.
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
    // The object must exist before the remaining steps, which all write to it, and children need
    // its transform as their parent. Component field values are only queued here, so they may
    // refer to objects further down the file.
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
    if (auto it = j.find("children"); it != j.end()) BuildObjects(*it, scene, &go->transform(), s);
    return go;
}

void FileLoader::ReadSettings(const json& settings, Scene& scene) {
    if (!settings.is_object()) {
        Error({"", "", "", "settings"},
              "expected an object of numbers and colours, got " + Show(settings));
        return;
    }
    for (auto& [key, value] : settings.items()) {
        if (IsComment(key)) continue;
        const Site site{"", "", "", "settings." + key};
        // The suffix alone decides how a value is read: a key ending in "Color" must be one of the
        // known colours, and any other key must be a number that fits a float.
        if (key.ends_with("Color")) {
            if (!SceneColorKeys.contains(key)) {
                Error(site,
                      "unknown colour setting (the scene's colours are skyColor, fogColor, "
                      "lightColor and ambientColor)");
                continue;
            }
            std::optional<Color> c = ReadColor(value);
            if (!c)
                Error(site, "expected a colour (\"#rrggbb\" or [r, g, b]), got " + Show(value));
            else if (!(c->r >= 0 && c->r <= 1 && c->g >= 0 && c->g <= 1 && c->b >= 0 && c->b <= 1 &&
                       c->a >= 0 && c->a <= 1))
                Error(site, "colour components run from 0 to 1, got " + Show(value));
            else
                scene.SetColorSetting(key, *c);
        } else if (!FitsFloat(value)) {
            // FitsFloat fails both for non-numbers and for numbers beyond float range, such as
            // 1e39, so the message tells the two cases apart.
            Error(site, (value.is_number() ? "the number is out of range for a float, got "
                                           : "expected a number, got ") +
                            Show(value));
        } else {
            scene.SetSetting(key, value.get<float>());
        }
    }
    // Fog thickens from fogStart to fogEnd (units from the camera); a range the wrong way
    // round would fog the whole view or nothing at all.
    if (settings.contains("fogStart") || settings.contains("fogEnd")) {
        // Checked after the loop because the two keys may come in either order and only make sense
        // as a pair. Equal values fail too: with 20 and 20, end > start is false.
        float start = scene.Setting("fogStart", 0), end = scene.Setting("fogEnd", 0);
        if (start < 0)
            Error({"", "", "", "settings.fogStart"},
                  "must not be negative, got " + Show(settings["fogStart"]));
        else if (!(end > start))
            Error({"", "", "", "settings.fogEnd"},
                  "must be greater than fogStart (" + Show(json(start)) + "), got " +
                      (settings.contains("fogEnd") ? Show(settings["fogEnd"]) : "none"));
    }
}

// The first object to use an id keeps it, as emplace does not replace an existing entry. A later
// duplicate is reported, and references go on resolving to the first.
void FileLoader::RegisterId(const std::string& id, GameObject& go, const Site& s) {
    if (id.empty()) return;
    go.SetDataId(id);
    auto [it, inserted] = _ids.emplace(id, &go);
    if (!inserted)
        Error(s, "duplicate id " + Quote(id) + " (already used by object " +
                     Quote(it->second->name()) + ")");
}

// Shared by plain objects and prefab overrides. Only keys that are present change anything, so an
// override leaves the prefab's other values as they were cloned.
void FileLoader::ApplyObjectProperties(const json& j, GameObject& go, const Site& s) {
    if (auto it = j.find("layer"); it != j.end()) {
        // Within this block fs is the error site and hides the filesystem alias of the same name.
        Site fs = s;
        fs.field = "layer";
        if (it->is_string()) {
            int layer = LayerMask::NameToLayer(it->get_ref<const std::string&>());
            if (layer < 0)
                Error(fs, "unknown layer " + Show(*it));
            else
                go.SetLayer(layer);
        } else if (it->is_number_integer()) {
            // Read as long long so that the range is checked before narrowing. 4294967296 is
            // rejected here, where a direct cast to a 32-bit int would have turned it into layer
            // 0.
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

// Keys that are absent leave that part of the transform alone, so an instance that gives only
// "position" keeps the rotation and scale of its prefab.
void FileLoader::ReadTransform(const json& t, GameObject& go, const Site& s) {
    Site ts = s;
    ts.field = "transform";
    if (!t.is_object()) {
        Error(ts, "expected an object, got " + Show(t));
        return;
    }
    CheckKeys(t, TransformKeys, ts, "a transform");
    Transform& tr = go.transform();
    // Scratch space for both position and scale; its contents are used only after Numbers has
    // returned true.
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
        // A single number is tried first and scales all axes alike; an array fails FitsFloat and
        // falls through to the three-number form.
        if (FitsFloat(*it))
            tr.SetLocalScale(Vector3(it->get<float>()));
        else if (Numbers(*it, 3, n))
            tr.SetLocalScale({n[0], n[1], n[2]});
        else
            Error({s.object, s.objectId, "", "transform.scale"},
                  "expected a number or an array of 3 numbers, got " + Show(*it));
    }
}

// Takes JSON rather than a string so that a "type" value of the wrong kind is reported here as
// well. The type table also holds assets and records, hence the category check after the lookup.
const TypeInfo* FileLoader::ComponentType(const json& typeName, const Site& s) {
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

void FileLoader::BuildComponent(const json& c, GameObject& go, const Site& s) {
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
    // Filled in before the checks below so that their errors name the component, even when the
    // type turns out to be unknown.
    if (typeIt->is_string()) cs.component = typeIt->get<std::string>();
    CheckKeys(c, ComponentKeys, cs, "a component");
    const TypeInfo* type = ComponentType(*typeIt, cs);
    if (!type) return;
    if (!type->createComponent) {
        Error(cs, Quote(type->name) + " is abstract and cannot be added to an object");
        return;
    }
    std::unique_ptr<Component> made = type->createComponent();
    // The enabled state is set while the component is still unattached, so it joins the object
    // with its final value.
    if (auto it = c.find("enabled"); it != c.end()) {
        if (it->is_boolean())
            made->SetEnabled(it->get<bool>());
        else
            Error({cs.object, cs.objectId, cs.component, "enabled"},
                  "expected a boolean, got " + Show(*it));
    }
    // Ownership passes to the object here, and the returned pointer is used from then on. The
    // queue holds an untyped instance pointer, so the component goes through the type's
    // fromComponent instead of being passed as it is.
    Component* added = go.AddComponent(std::move(made));
    if (auto it = c.find("fields"); it != c.end())
        QueueFields(cs, *type, type->fromComponent(added), *it);
}

// The caller must have checked that "prefab" is present, because indexing a const JSON object with
// an absent key is undefined. The site is taken by value, as its object name changes on the way.
GameObject* FileLoader::BuildInstance(const json& j, Scene& scene, Transform* parent, Site s) {
    const json& prefab = j["prefab"];
    if (prefab.is_string()) s.object = prefab.get<std::string>();
    CheckKeys(j, InstanceKeys, s, "a prefab instance");
    GameObject* tmpl = nullptr;
    std::string prefabName;
    if (!prefab.is_string()) {
        Error({s.object, s.objectId, "", "prefab"}, "expected a prefab name, got " + Show(prefab));
    } else {
        prefabName = prefab.get<std::string>();
        tmpl = RequirePrefab(prefabName, s, true);
    }
    GameObject* go;
    if (tmpl) {
        // CloneHierarchy fills the map that RemapReferences reads, so the order is fixed. Override
        // fields are only queued below and applied in the second pass, after the remapping, so
        // their references are not touched by it.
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

void FileLoader::ApplyOverrides(const json& ov, GameObject& go, Site s) {
    if (!ov.is_object()) {
        Error({s.object, s.objectId, "", "overrides"}, "expected an object, got " + Show(ov));
        return;
    }
    CheckKeys(ov, OverrideKeys, s, "overrides");
    if (auto it = ov.find("name"); it != ov.end()) {
        if (it->is_string()) {
            go.SetName(it->get<std::string>());
            // Errors from here on carry the new name, including those of component fields applied
            // later, since the site is copied into each queued job.
            s.object = go.name();
        } else {
            Error({s.object, s.objectId, "", "name"}, "expected a string, got " + Show(*it));
        }
    }
    ApplyObjectProperties(ov, go, s);
    if (auto it = ov.find("components"); it != ov.end()) OverrideComponents(*it, go, s);
    if (auto it = ov.find("children"); it != ov.end()) OverrideChildren(*it, go, s);
}

// Unlike the "components" array of a plain object, this is an object keyed by type name whose
// values are the fields themselves. It changes existing components and cannot add one.
void FileLoader::OverrideComponents(const json& components, GameObject& go, const Site& s) {
    if (!components.is_object()) {
        Error(s, "expected an object of component overrides, got " + Show(components));
        return;
    }
    for (auto& [typeName, fields] : components.items()) {
        if (IsComment(typeName)) continue;
        Site cs = s;
        cs.component = typeName;
        // The key is wrapped in JSON so that the same checks and messages serve here and in
        // BuildComponent.
        const TypeInfo* type = ComponentType(json(typeName), cs);
        if (!type) continue;
        Component* c = FirstComponentOf(go, *type);
        if (!c) {
            Error(cs, "the object has no " + Quote(typeName) + " component to override");
            continue;
        }
        QueueFields(cs, *type, type->fromComponent(c), fields);
    }
}

void FileLoader::OverrideChildren(const json& children, GameObject& go, const Site& s) {
    if (!children.is_object()) {
        Error(s, "expected an object of child overrides, got " + Show(children));
        return;
    }
    for (auto& [path, childOv] : children.items()) {
        if (IsComment(path)) continue;
        // Paths are relative to the object being overridden, so nested "children" start from the
        // child just found. An empty path is refused before the lookup.
        Transform* child = path.empty() ? nullptr : go.transform().Find(path);
        if (!child) {
            Error(s, "the prefab instance has no child " + Quote(path));
            continue;
        }
        Site cs;
        cs.object = child->gameObject().name();
        // Builds the same form that references use: instance "door1" with path "Frame/Hinge" gives
        // "door1/Frame/Hinge". Without an instance id it stays empty.
        cs.objectId = s.objectId.empty() ? "" : s.objectId + "/" + path;
        ApplyOverrides(childOv, child->gameObject(), cs);
    }
}

// Pass 2 -----------------------------------------------------------------------------------

void FileLoader::QueueFields(const Site& s, const TypeInfo& type, void* instance,
                             const json& fields) {
    // Only the site is copied. The type, instance and JSON are kept as pointers, so the parsed
    // document and the objects must outlive the call to ApplyFields.
    _jobs.push_back({s, &type, instance, &fields});
}

// Must run after all objects are built: by then _ids is complete, and a reference can point
// forwards in the file as well as backwards.
void FileLoader::ApplyFields() {
    // Field values may load prefabs whose own loaders queue nothing here; the list is
    // stable while it is walked.
    FieldReader reader(*this);
    for (std::size_t i = 0; i < _jobs.size(); ++i) {
        const FieldJob& job = _jobs[i];
        reader.ApplyFieldsOf(*job.type, job.instance, *job.fields, job.site, "");
    }
    _jobs.clear();
}

// References -------------------------------------------------------------------------------

GameObject* FileLoader::ResolveObject(const json& v, const Site& s, std::string_view expected) {
    const std::string& ref = v.get_ref<const std::string&>();
    if (ref.starts_with("@")) {
        if (!_objectRefs) {
            Error(s, "an asset cannot refer to scene objects (" + Show(v) +
                         "); refer to a prefab (\"prefab:Name\")");
            return nullptr;
        }
        std::string_view rest = std::string_view(ref).substr(1);
        // For "@door/Frame/Hinge" the id is "door" and the path is "Frame/Hinge". Without a slash,
        // substr takes the whole rest as the id. "@door/" has an empty path and is reported as
        // dangling.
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
            Error(s, "dangling reference " + Show(v) + ": " + Describe(*go, id) + " has no child " +
                         Quote(path));
            return nullptr;
        }
        return &child->gameObject();
    }
    if (ref.starts_with("prefab:")) return RequirePrefab(ref.substr(7), s, false);
    Error(s, "expected " + std::string(expected) + ", got " + Show(v));
    return nullptr;
}

// forInstance is true when the prefab is to be cloned and false when it is only pointed at. The
// difference matters only while that prefab is still loading.
GameObject* FileLoader::RequirePrefab(const std::string& name, const Site& s, bool forInstance) {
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
        // The prefab's own errors are copied once per loader, while each use adds one line. Three
        // uses of a prefab with two errors give five in all. The "prefab:" prefix keeps these keys
        // apart from assets of the same name.
        if (_reported.insert("prefab:" + name).second)
            errors.insert(errors.end(), e.errors.begin(), e.errors.end());
        Error(s, "prefab " + Quote(name) + " has errors");
        return nullptr;
    }
    return e.root;
}

// The returned pointer is not owned by the caller; the library entry keeps the asset. In a
// reference cycle it may point to an asset that is still being read, so its fields should not be
// relied on yet.
const Asset* FileLoader::RequireAsset(const std::string& path, const Site& s) {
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

// Whole files ------------------------------------------------------------------------------

namespace {

void BuildScene(FileLoader& loader, const std::optional<json>& doc, Scene& scene) {
    // ReadFile and ParseText have already had their chance to record what went wrong, so nothing
    // is added here.
    if (!doc) return;
    if (!doc->is_object()) {
        loader.Error({}, "expected a scene object {\"objects\": [...]}, got " + Show(*doc));
        return;
    }
    loader.CheckKeys(*doc, SceneKeys, {}, "a scene");
    // The name is only checked for its type; the scene takes its name from the loader's caller.
    if (auto it = doc->find("name"); it != doc->end() && !it->is_string())
        loader.Error({"", "", "", "name"}, "expected a string, got " + Show(*it));
    if (auto it = doc->find("settings"); it != doc->end()) loader.ReadSettings(*it, scene);
    if (auto it = doc->find("objects"); it != doc->end())
        loader.BuildObjects(*it, scene, nullptr, {});
    // Has to happen before this function returns: the queued jobs point into doc, which the
    // callers pass as a temporary that ends with the call.
    loader.ApplyFields();
}

// Takes the document by value so that one of the wrong shape can be dropped and share the early
// return with a failed read.
std::vector<SceneEntry> BuildList(FileLoader& loader, std::optional<json> doc) {
    std::vector<SceneEntry> out;
    if (doc && (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())) {
        loader.Error({}, "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
        doc.reset();
    }
    if (!doc) return out;
    loader.CheckKeys(*doc, BuildListKeys, {}, "the build list");
    const json& scenes = (*doc)["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const json& e = scenes[i];
        Site s;
        s.field = "scenes[" + std::to_string(i) + "]";
        // The order matters: each key is looked up only after contains has confirmed it, because e
        // is const and indexing cannot add an absent key. Bad entries are skipped, but i still
        // counts them, so reported positions match the file.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get_ref<const std::string&>().empty() || !e.contains("file") ||
            !e["file"].is_string() || e["file"].get_ref<const std::string&>().empty()) {
            loader.Error(
                s, "expected {\"name\": \"...\", \"file\": \"scenes/....json\"}, got " + Show(e));
            continue;
        }
        loader.CheckKeys(e, BuildEntryKeys, s, "a build list entry");
        SceneEntry entry{e["name"].get<std::string>(), e["file"].get<std::string>()};
        // A repeated name is reported but the entry is still kept, and it is compared with every
        // earlier one, so a name's third use adds two errors.
        for (const SceneEntry& earlier : out)
            if (earlier.name == entry.name)
                loader.Error(s, "the scene name " + Quote(entry.name) +
                                    " is used twice; loading by name needs unique names");
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

// Returns a scene only if no error was recorded. Otherwise the whole list is moved into the
// exception and the partly built scene is destroyed as the exception leaves.
std::unique_ptr<Scene> LoadSceneWith(ContentLibrary& lib, const fs::path& file,
                                     const std::string& display, std::string name, int buildIndex) {
    FileLoader loader(lib, display, true);
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    BuildScene(loader, loader.ReadFile(file), *scene);
    if (!loader.errors.empty()) throw DataLoadError(std::move(loader.errors));
    return scene;
}

std::unique_ptr<Scene> LoadSceneText(ContentLibrary& lib, std::string_view text,
                                     const std::string& display, std::string name, int buildIndex) {
    FileLoader loader(lib, display, true);
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    BuildScene(loader, loader.ParseText(text), *scene);
    if (!loader.errors.empty()) throw DataLoadError(std::move(loader.errors));
    return scene;
}

// Appends to errors instead of throwing, and may return entries along with them, so the caller has
// to look at both. Errors already in the list are kept.
std::vector<SceneEntry> ReadBuildList(const fs::path& file, const std::string& display,
                                      std::vector<DataError>& errors) {
    // A build list names no prefabs or assets, but a FileLoader needs a library, so it gets one
    // with an empty path. It is declared first so that it outlives the loader.
    ContentLibrary none(fs::path{});
    FileLoader loader(none, display, false);
    auto out = BuildList(loader, loader.ReadFile(file));
    errors.insert(errors.end(), loader.errors.begin(), loader.errors.end());
    return out;
}

std::vector<SceneEntry> ReadBuildListText(std::string_view text, const std::string& display,
                                          std::vector<DataError>& errors) {
    ContentLibrary none(fs::path{});
    FileLoader loader(none, display, false);
    auto out = BuildList(loader, loader.ParseText(text));
    errors.insert(errors.end(), loader.errors.begin(), loader.errors.end());
    return out;
}

}  // namespace engine
