/*
 * Writes edits made to a live object back into its scene file by storing the values that differ
 * from a fresh load of that file. WriteBackObject finds the object's JSON entry by id, loads the
 * scene again, and lets a Writer walk the live and the fresh object trees side by side. Plain
 * entries take new values in place, prefab instances take theirs under "overrides", and certain
 * edits that cannot be stored become notes for the caller. The document is changed in memory and
 * replaces the file only as the last step, so an earlier refusal leaves the file as it was.
 */
#include "platform/data/SceneWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/Asset.h"
#include "platform/data/Content.h"
#include "platform/data/DataError.h"
#include "platform/data/Reflection.h"
#include "platform/data/SceneData.h"
#include "platform/math/Mathf.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float, so that 0.1f is written
// as 0.1 and not as the double nearest to it.
// (fmt rather than std::to_chars, which the browser build's libc++ lacks for floats.)
Json Number(float value) {
    // NaN and infinity skip the text round trip; the JSON library writes them as null.
    if (!std::isfinite(value)) return value;
    // Converting 0.1f straight to double would print 0.10000000149011612. Going through the text
    // "0.1" gives the double that prints as 0.1.
    return std::stod(fmt::format("{}", value));
}

Json Numbers(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values) a.push_back(Number(v));
    return a;
}

// Tells whether Value can express a field. Containers are judged by their content, so a list of
// object references is refused just like a single one.
bool Writable(const FieldInfo& f) {
    switch (f.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::SceneEvent:
            return false;
        case FieldKind::List:
            return Writable(*f.element);
        case FieldKind::Struct:
            // One unwritable member keeps the whole struct out, because Value would put null in
            // its place.
            for (const FieldInfo& inner : f.structType()->fields)
                if (!Writable(inner)) return false;
            return true;
        default:
            return true;
    }
}

// Turns the storage at m into the JSON form used in the file. ChangedFields also compares these
// forms, so a change here affects which edits are noticed as well as how they are written.
Json Value(const FieldInfo& f, const void* m) {
    switch (f.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(m);
        case FieldKind::Int:
            return *static_cast<const int*>(m);
        case FieldKind::Float:
            return Number(*static_cast<const float*>(m));
        case FieldKind::String:
            return *static_cast<const std::string*>(m);
        case FieldKind::Enum: {
            int v = f.getEnum(m);
            // A value without a name is kept as its number.
            if (const std::string* name = f.enumInfo->NameOf(v)) return *name;
            return v;
        }
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(m);
            return Numbers({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(m);
            return Numbers({v.x, v.y, v.z});
        }
        case FieldKind::Quaternion: {
            // Rotations are stored as three Euler angles, as Placement does for transforms.
            Vector3 e = Mathf::EulerAngles(*static_cast<const Quaternion*>(m));
            return Numbers({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(m);
            return Numbers({c.r, c.g, c.b, c.a});
        }
        case FieldKind::AssetRef: {
            const Asset* a = f.getAsset(m);
            return a ? Json("asset:" + a->assetPath()) : Json(nullptr);
        }
        case FieldKind::Struct: {
            Json o = Json::object();
            // The address functions take a non-const pointer; the record is only read through it.
            void* record = const_cast<void*>(m);
            for (const FieldInfo& inner : f.structType()->fields)
                o[inner.name] = Value(inner, inner.address(record));
            return o;
        }
        case FieldKind::List: {
            Json a = Json::array();
            void* list = const_cast<void*>(m);
            for (std::size_t i = 0; i < f.listSize(m); ++i)
                a.push_back(Value(*f.element, f.listAt(list, i)));
            return a;
        }
        // Reached by the reference and event kinds, which ChangedFields filters out beforehand
        // with Writable.
        default:
            return nullptr;
    }
}

// The components of one type on an object, in order (the file matches them by position).
std::vector<Component*> ComponentsOfType(const GameObject& go, const TypeInfo& type) {
    std::vector<Component*> out;
    // Compares table addresses, so only the exact type counts and a component of a derived type is
    // not included.
    for (const auto& c : go.components())
        if (c->GetTypeInfo() == &type) out.push_back(c.get());
    return out;
}

// Returns the object stored under the key, putting an empty one there if the key is absent or
// holds something else. ordered_json keeps its members in a vector, so adding a key to an object
// can invalidate references to that object's other members; fetch such references after the last
// insertion.
Json& Member(Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_object()) object[key] = Json::object();
    return object[key];
}

class Writer {
public:
    Writer(std::string file, const EditFilter& edited) : _file(std::move(file)), _edited(edited) {}

    // A plain object entry: its keys hold everything.
    void Plain(Json& entry, const GameObject& live, const GameObject& fresh) {
        Properties(entry, live, fresh);
        Placement(entry, live, fresh);
        for (const auto& c : live.components()) {
            const TypeInfo& type = *c->GetTypeInfo();
            // k is the component's place among those of its own type, so the second of two equal
            // components has k = 1 and is compared with the second fresh one.
            auto liveOfType = ComponentsOfType(live, type);
            auto freshOfType = ComponentsOfType(fresh, type);
            std::size_t k =
                std::find(liveOfType.begin(), liveOfType.end(), c.get()) - liveOfType.begin();
            if (k >= freshOfType.size()) continue;  // added by code while playing
            Json fields = ChangedFields(type, *c, *freshOfType[k]);
            bool enabledChanged =
                c->enabled() != freshOfType[k]->enabled() && _edited(*c, "enabled");
            if (fields.empty() && !enabledChanged) continue;
            Json& component = ComponentEntry(entry, type.name, k);
            // Set before target is fetched, because inserting "enabled" could move the "fields"
            // object that target refers to.
            if (enabledChanged) component["enabled"] = c->enabled();
            Json& target = Member(component, "fields");
            for (auto& [name, value] : fields.items()) target[name] = value;
        }
        const auto& liveChildren = live.transform().children();
        const auto& freshChildren = fresh.transform().children();
        // Children are paired by position up to the shorter list, so surplus children on either
        // side are ignored.
        for (std::size_t i = 0; i < liveChildren.size() && i < freshChildren.size(); ++i) {
            const GameObject& lc = liveChildren[i]->gameObject();
            const GameObject& fc = freshChildren[i]->gameObject();
            // Searched with the fresh child, which still has the name from the file; the live one
            // may have been renamed.
            Json* childEntry = ChildEntry(entry, fc);
            if (!childEntry) {
                if (Differs(lc, fc))
                    Note("the child \"" + fc.name() + "\" has no entry to hold its edits");
                continue;
            }
            // A prefab nested in a plain object switches to overrides, so that its edits do not
            // land among plain keys.
            if (childEntry->contains("prefab")) {
                Instance(*childEntry, lc, fc);
            } else {
                Plain(*childEntry, lc, fc);
            }
        }
    }

    // A prefab instance: the transform of its root at the top, the rest as overrides.
    void Instance(Json& entry, const GameObject& live, const GameObject& fresh) {
        Placement(entry, live, fresh);
        // The empty path stands for the root of the instance.
        Overrides(entry, live, fresh, "");
    }

    std::vector<std::string> notes;

private:
    void Overrides(Json& entry, const GameObject& live, const GameObject& fresh,
                   const std::string& path) {
        // Changes are collected here first, so an object without changes adds no empty "overrides"
        // to the entry.
        Json scratch = Json::object();
        Properties(scratch, live, fresh);
        for (const auto& c : live.components()) {
            const TypeInfo& type = *c->GetTypeInfo();
            auto liveOfType = ComponentsOfType(live, type);
            auto freshOfType = ComponentsOfType(fresh, type);
            std::size_t k =
                std::find(liveOfType.begin(), liveOfType.end(), c.get()) - liveOfType.begin();
            if (k >= freshOfType.size()) continue;
            Json fields = ChangedFields(type, *c, *freshOfType[k]);
            if (c->enabled() != freshOfType[k]->enabled() && _edited(*c, "enabled"))
                Note("the enabled flag of " + type.name + " on \"" + live.name() +
                     "\" cannot be overridden in a prefab instance");
            if (fields.empty()) continue;
            // Overrides are keyed by type name, not listed in an array as in a plain entry, so
            // there is one slot per type and a second component has no place.
            if (k > 0) {
                Note("only the first " + type.name + " of \"" + live.name() +
                     "\" can be overridden in a prefab instance");
                continue;
            }
            Json& target = Member(Member(scratch, "components"), type.name.c_str());
            for (auto& [name, value] : fields.items()) target[name] = value;
        }
        // The root is exempt, since Instance has already written its transform with Placement.
        if (!path.empty() && TransformDiffers(live, fresh))
            Note("the transform of \"" + path + "\" inside a prefab instance cannot be written");
        if (!scratch.empty()) {
            Json& overrides = Member(entry, "overrides");
            Json* target = &overrides;
            // The path is a single key, not a nested one: edits to Head below Body go to
            // overrides, "children", "Body/Head".
            if (!path.empty()) target = &Member(Member(overrides, "children"), path.c_str());
            // Merging keeps overrides that the file already had and that were not changed now.
            Merge(*target, scratch);
        }
        const auto& liveChildren = live.transform().children();
        const auto& freshChildren = fresh.transform().children();
        for (std::size_t i = 0; i < liveChildren.size() && i < freshChildren.size(); ++i) {
            const GameObject& lc = liveChildren[i]->gameObject();
            std::string childPath = path.empty() ? lc.name() : path + "/" + lc.name();
            // The same entry is passed all the way down; only the path tells the levels apart.
            Overrides(entry, lc, freshChildren[i]->gameObject(), childPath);
        }
    }

    // Objects are joined key by key, while anything else, arrays included, is replaced whole.
    // Merging {"a": {"y": 2}} into {"a": {"x": 1}} leaves both x and y under a.
    static void Merge(Json& into, const Json& from) {
        for (auto& [key, value] : from.items()) {
            if (value.is_object() && into.contains(key) && into[key].is_object())
                Merge(into[key], value);
            else
                into[key] = value;
        }
    }

    // Writes a property only if it differs from the fresh object and the filter accepts it. The
    // target may be a real entry, the scratch object of Overrides or the probe of Differs.
    void Properties(Json& target, const GameObject& live, const GameObject& fresh) {
        if (live.name() != fresh.name() && _edited(live, "name")) target["name"] = live.name();
        if (live.activeSelf() != fresh.activeSelf() && _edited(live, "active"))
            target["active"] = live.activeSelf();
        if (live.layer() != fresh.layer() && _edited(live, "layer")) {
            std::string name = LayerMask::LayerToName(live.layer());
            // A layer without a name is stored by its number.
            target["layer"] = name.empty() ? Json(live.layer()) : Json(name);
        }
        if (live.tag() != fresh.tag() && _edited(live, "tag")) target["tag"] = live.tag();
    }

    bool TransformDiffers(const GameObject& live, const GameObject& fresh) {
        const Transform& l = live.transform();
        const Transform& f = fresh.transform();
        // The filter is asked only after a difference is found, and the single name "transform"
        // covers position, rotation and scale together.
        return (l.localPosition() != f.localPosition() || l.localRotation() != f.localRotation() ||
                l.localScale() != f.localScale()) &&
               _edited(live, "transform");
    }

    void Placement(Json& entry, const GameObject& live, const GameObject& fresh) {
        const Transform& l = live.transform();
        const Transform& f = fresh.transform();
        if (!TransformDiffers(live, fresh)) return;
        Json& t = Member(entry, "transform");
        // Each part is compared on its own, so moving an object adds "position" without also
        // fixing the rotation and scale in the entry.
        if (l.localPosition() != f.localPosition()) {
            const Vector3& p = l.localPosition();
            t["position"] = Numbers({p.x, p.y, p.z});
        }
        if (l.localRotation() != f.localRotation()) {
            Vector3 e = Mathf::EulerAngles(l.localRotation());
            t["rotation"] = Numbers({e.x, e.y, e.z});
        }
        if (l.localScale() != f.localScale()) {
            const Vector3& s = l.localScale();
            t["scale"] = Numbers({s.x, s.y, s.z});
        }
    }

    bool Differs(const GameObject& live, const GameObject& fresh) {
        // Lets Properties write into a throwaway object, so the rules for what counts as a change
        // stay in one place.
        Json probe = Json::object();
        Properties(probe, live, fresh);
        return !probe.empty() || TransformDiffers(live, fresh);
    }

    // Returns the changed fields as name and value pairs. Both components must be of exactly the
    // given type, which the callers ensure by taking them from ComponentsOfType.
    Json ChangedFields(const TypeInfo& type, Component& live, Component& fresh) {
        Json changed = Json::object();
        void* l = type.fromComponent(&live);
        void* f = type.fromComponent(&fresh);
        for (const FieldInfo& field : type.fields) {
            // Writable has to be tested before Value is called, since Value gives null for kinds
            // it cannot express.
            if (!Writable(field) || !_edited(live, field.name)) continue;
            Json lv = Value(field, field.address(l));
            // Comparing the JSON forms means that assets are compared by path and not by address.
            if (lv != Value(field, field.address(f))) changed[field.name] = std::move(lv);
        }
        return changed;
    }

    // The k-th component entry of a type in a plain object's entry, added when missing (the
    // loaded object had it from code, never from the file, only if it was added by Awake:
    // such a component is skipped before this).
    static Json& ComponentEntry(Json& entry, const std::string& type, std::size_t k) {
        // Anything other than an array under "components" is replaced, because the loop and
        // push_back below need one.
        if (!entry.contains("components") || !entry["components"].is_array())
            entry["components"] = Json::array();
        std::size_t seen = 0;
        // seen increases only when the type matches, thanks to the short circuit. With entries
        // Mover, Health, Mover and k = 1, the first Mover compares 0 and the second compares 1, so
        // the third entry is returned.
        for (Json& c : entry["components"])
            if (c.is_object() && c.value("type", "") == type && seen++ == k) return c;
        entry["components"].push_back(Json{{"type", type}});
        return entry["components"].back();
    }

    // Finds the file entry of a child, or returns null when there is no "children" array or no
    // match. The pointer leads into the parsed document, so writing through it changes what is
    // saved.
    static Json* ChildEntry(Json& entry, const GameObject& freshChild) {
        auto it = entry.find("children");
        if (it == entry.end() || !it->is_array()) return nullptr;
        for (Json& child : *it) {
            if (!child.is_object()) continue;
            // A child with an id is matched by id alone and never falls back to its name.
            if (!freshChild.dataId().empty()) {
                if (child.value("id", "") == freshChild.dataId()) return &child;
                continue;
            }
            // Entries that have an id are passed over here, so a child without one cannot take the
            // entry of a namesake.
            if (!child.contains("id") && child.value("name", "") == freshChild.name())
                return &child;
        }
        return nullptr;
    }

    void Note(std::string sentence) { notes.push_back(_file + ": " + std::move(sentence)); }

    std::string _file;
    // Held by reference, so the filter must outlive the Writer.
    const EditFilter& _edited;
};

// Never returns, so callers can use what they have just checked without a branch of their own.
[[noreturn]] void Refuse(const std::string& file, const GameObject& object, std::string why) {
    DataError e;
    e.file = file;
    e.object = object.name();
    e.objectId = object.dataId();
    e.message = std::move(why);
    throw DataLoadError({e});
}

std::string Shown(const std::filesystem::path& file) {
    std::error_code error;
    auto relative = std::filesystem::relative(file, ContentRoot(), error);
    // A path that starts with ".." lies outside the content folder and is shown as it was given.
    if (!error && !relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return file.string();
}

}  // namespace

std::vector<std::string> WriteBackObject(const GameObject& object,
                                         const std::filesystem::path& sceneFile,
                                         const EditFilter& edited) {
    const std::string shown = Shown(sceneFile);
    if (object.transform().parent())
        Refuse(shown, object, "only a top-level object of the scene can be written back");
    if (object.dataId().empty())
        Refuse(shown, object, "the object has no id in the file, so it has no entry to write to");

    Json doc;
    {
        // The block closes the input stream before the file is replaced; some systems refuse to
        // replace an open file.
        std::ifstream in(sceneFile);
        if (!in) Refuse(shown, object, "the file cannot be read");
        try {
            doc = Json::parse(in);
        } catch (const Json::exception&) {
            Refuse(shown, object, "the file is not valid JSON; fix it before writing back");
        }
    }
    Json* entry = nullptr;
    // If an id occurs twice, the last entry is taken, just as the search through the fresh root
    // objects takes the last match.
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array())
        for (Json& e : doc["objects"])
            if (e.is_object() && e.value("id", "") == object.dataId()) entry = &e;
    if (!entry) Refuse(shown, object, "the file has no top-level entry with this id");

    // What the file gives today: the edits are the differences from it.
    std::unique_ptr<Scene> fresh =
        LoadSceneFile(sceneFile, object.scene().name(), object.scene().buildIndex());
    // Points into fresh, which must stay alive until the writer has finished. LoadSceneFile throws
    // if the file has content errors, and nothing has been written by then.
    const GameObject* original = nullptr;
    for (GameObject* root : fresh->rootObjects())
        if (root->dataId() == object.dataId()) original = root;
    if (!original) Refuse(shown, object, "the file has no top-level object with this id");

    Writer writer(shown, edited);
    // The entry in the file decides the form, because the two kinds keep their edits under
    // different keys.
    if (entry->contains("prefab"))
        writer.Instance(*entry, object, *original);
    else
        writer.Plain(*entry, object, *original);

    // Written next to the file and moved over it, so a failed write never leaves half a scene.
    std::filesystem::path temp = sceneFile;
    // Staying in the same folder keeps both names on one file system, so the rename need not cross
    // to another.
    temp += ".saving";
    {
        std::ofstream out(temp, std::ios::trunc);
        // The whole document is printed again with an indent of two. ordered_json preserves the
        // order of existing keys, and new ones go to the end of their object.
        out << doc.dump(2) << '\n';
        if (!out) Refuse(shown, object, "the file cannot be written");
    }
    // Must follow the block above, whose end flushes and closes the stream. If the rename fails it
    // throws a filesystem_error, not a DataLoadError.
    std::filesystem::rename(temp, sceneFile);
    return writer.notes;
}

}  // namespace engine
