/*
 * Converts JSON values into the typed members that reflection describes. ApplyFieldsOf matches
 * each key to a field and hands the member's address to ReadValue, which converts by kind and
 * calls back into itself or ApplyFieldsOf for lists and structs. References to objects and assets
 * are resolved through the loader, and events go through ReadEvent, ReadBinding, FindMethod and
 * ReadArg. A Site travels along and its field path grows with the nesting, so an error names the
 * exact spot. Errors are reported to the loader, not thrown here, and reading goes on with the
 * next field or element.
 */
#include "platform/data/FieldReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/data/Asset.h"
#include "platform/data/FileLoader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"

namespace engine {

using namespace loading;

namespace {
const KeySet BindingKeys{"target", "component", "method", "arg"};
}  // namespace

// Compares as double, before narrowing: 1e39 is a valid JSON number but lies beyond FLT_MAX (about
// 3.4e38), so it is refused here.
bool FitsFloat(const json& v) {
    return v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX;
}

// Succeeds only for an array of exactly n numbers. Values are written as they pass, so after a
// failure out may be partly filled and must not be used.
bool Numbers(const json& v, std::size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!FitsFloat(v[i])) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// Accepts three Euler angles or four quaternion components in the order x, y, z, w. The array
// length decides, so the two forms cannot be confused.
std::optional<Quaternion> ReadRotation(const json& v) {
    float n[4];
    if (Numbers(v, 3, n)) return Mathf::Euler(n[0], n[1], n[2]);
    if (Numbers(v, 4, n)) {
        Quaternion q;
        q.x = n[0];
        q.y = n[1];
        q.z = n[2];
        q.w = n[3];
        float len = glm::length(q);
        // Written as a negated comparison so that NaN fails too. A near-zero length has no
        // direction to normalise, and huge components can overflow the length to infinity. A
        // usable one is scaled to unit length: [0, 0, 0, 2] becomes w = 1.
        if (!(len > 1e-6f) || !std::isfinite(len)) return std::nullopt;
        return q / len;
    }
    return std::nullopt;
}

// Takes three or four numbers, used as they are without a range check, or a string "#RRGGBB" or
// "#RRGGBBAA" with digits of either case.
std::optional<Color> ReadColor(const json& v) {
    float n[4];
    if (Numbers(v, 3, n)) return Color(n[0], n[1], n[2]);
    if (Numbers(v, 4, n)) return Color(n[0], n[1], n[2], n[3]);
    if (!v.is_string()) return std::nullopt;
    const std::string& hex = v.get_ref<const std::string&>();
    if (!hex.starts_with("#") || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    // Alpha starts at 1, so the six-digit form is opaque.
    float c[4] = {1, 1, 1, 1};
    // Here i counts digits and skips the "#" through the + 1. For "#FF8000" it takes 0, 2 and 4;
    // at i = 2 the digits "80" give 8 * 16 + 0 = 128, stored in c[1] as 128 / 255, about 0.502.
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

// Only keys present in the JSON are touched; other members keep the value they had. The prefix is
// the path of the enclosing struct, empty at the top level: prefix "_range" and key "min" report
// as "_range.min".
void FieldReader::ApplyFieldsOf(const TypeInfo& type, void* instance, const json& fields,
                                const Site& s, const std::string& prefix) {
    if (!fields.is_object()) {
        Site fs = s;
        if (!prefix.empty()) fs.field = prefix;
        _loader.Error(fs, "expected an object of fields, got " + Show(fields));
        return;
    }
    for (auto& [key, value] : fields.items()) {
        if (IsComment(key)) continue;
        Site fs = s;
        fs.field = prefix.empty() ? key : prefix + "." + key;
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            // The known names go into the message so that a misspelt key can be put right without
            // looking up the type.
            std::vector<std::string_view> names;
            for (const FieldInfo& known : type.fields) names.push_back(known.name);
            _loader.Error(fs,
                          "unknown field; " + type.name +
                              (names.empty() ? " has no designer fields" : " has " + Join(names)));
            continue;
        }
        ReadValue(*f, f->address(instance), value, fs);
    }
}

void FieldReader::WrongType(const FieldInfo& f, const json& v, const Site& s) {
    _loader.Error(s, "expected " + std::string(ToString(f.kind)) + ", got " + Show(v));
}

// One switch over every field kind keeps the JSON shape of each kind in one place.
void FieldReader::ReadValue(const FieldInfo& f, void* m, const json& v, const Site& s) {
    switch (f.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return WrongType(f, v, s);
            *static_cast<bool*>(m) = v.get<bool>();
            return;
        case FieldKind::Int: {
            // A number written as 2.0 is a float to the JSON library and is refused here, while
            // the Float case below accepts integers.
            if (!v.is_number_integer()) return WrongType(f, v, s);
            // Non-negative literals are parsed as unsigned, so they are compared as unsigned: read
            // as long long, 18446744073709551615 would turn into -1 and seem to fit.
            bool fits = v.is_number_unsigned()
                            ? v.get<unsigned long long>() <= INT_MAX
                            : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
            if (!fits) return _loader.Error(s, "the integer " + Show(v) + " is out of range");
            *static_cast<int*>(m) = v.get<int>();
            return;
        }
        case FieldKind::Float:
            if (!v.is_number()) return WrongType(f, v, s);
            if (!FitsFloat(v))
                return _loader.Error(s, "the number " + Show(v) + " is out of range for a float");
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
            // An explicit null clears the reference, whereas a reference that does not resolve
            // leaves the member as it was.
            if (v.is_null()) return ref.reset();
            if (!v.is_string()) return WrongType(f, v, s);
            if (GameObject* go = _loader.ResolveObject(v, s, ToString(f.kind))) ref = go;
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
            // The path so far is handed on as the prefix, from which ApplyFieldsOf builds the full
            // path of each inner field.
            Site base = s;
            base.field.clear();
            return ApplyFieldsOf(*f.structType(), m, v, base, s.field);
        }
        case FieldKind::List: {
            if (!v.is_array()) return WrongType(f, v, s);
            // Resized before any element is read, because resizing later could move the elements
            // and spoil the addresses listAt returns. A bad element is reported but keeps its
            // place, so the indices still match the file.
            f.listResize(m, v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                Site es = s;
                // The third element of "_targets" reports as "_targets[2]".
                es.field.append("[").append(std::to_string(i)).append("]");
                ReadValue(*f.element, f.listAt(m, i), v[i], es);
            }
            return;
        }
    }
}

// Accepts a member's name or its integer value. Either way the value must belong to a declared
// member, so no number outside the enumeration reaches setEnum.
void FieldReader::ReadEnum(const FieldInfo& f, void* m, const json& v, const Site& s) {
    const EnumInfo& e = *f.enumInfo;
    auto members = [&e] {
        std::vector<std::string_view> names;
        for (auto& [n, value] : e.members) names.push_back(n);
        return Join(names);
    };
    if (v.is_string()) {
        const int* value = e.ValueOf(v.get_ref<const std::string&>());
        if (!value)
            return _loader.Error(
                s, Show(v) + " is not a member of " + e.name + " (" + members() + ")");
        return f.setEnum(m, *value);
    }
    if (v.is_number_integer()) {
        long long value = v.get<long long>();
        // The range is tested first, since the cast to int for NameOf could otherwise turn a large
        // number into some member's value.
        if (value < INT_MIN || value > INT_MAX || !e.NameOf(static_cast<int>(value)))
            return _loader.Error(
                s, Show(v) + " is not a member of " + e.name + " (" + members() + ")");
        return f.setEnum(m, static_cast<int>(value));
    }
    WrongType(f, v, s);
}

// The file names an object, not a component: the reference goes to the first component of the
// field's target type found on that object. Null clears the member.
void FieldReader::ReadComponentRef(const FieldInfo& f, void* m, const json& v, const Site& s) {
    if (v.is_null()) {
        f.setComponent(m, nullptr);
        return;
    }
    if (!v.is_string()) return WrongType(f, v, s);
    GameObject* go = _loader.ResolveObject(v, s, ToString(f.kind));
    if (!go) return;
    const TypeInfo* target = f.targetType();
    Component* c = FirstComponentOf(*go, *target);
    // The short circuit keeps a null component from reaching setComponent, where null would mean
    // clearing the field.
    if (!c || !f.setComponent(m, c)) {
        _loader.Error(s, "wrong reference " + Show(v) + ": " + Describe(*go, "") + " has no " +
                             Quote(target->name) + " component");
    }
}

void FieldReader::ReadAssetRef(const FieldInfo& f, void* m, const json& v, const Site& s) {
    if (v.is_null()) {
        f.setAsset(m, nullptr);
        return;
    }
    if (!v.is_string() || !v.get_ref<const std::string&>().starts_with("asset:"))
        return WrongType(f, v, s);
    // Drops the six characters of "asset:", so "asset:weapons/Rifle" asks for "weapons/Rifle".
    std::string path = v.get<std::string>().substr(6);
    const Asset* asset = _loader.RequireAsset(path, s);
    if (!asset) return;
    // The asset was found, so a refusal here means its type does not suit the field. It may have
    // no type information, which the message has to allow for.
    if (!f.setAsset(m, asset)) {
        const TypeInfo* actual = asset->GetTypeInfo();
        _loader.Error(s,
                      "wrong reference " + Show(v) + ": the asset is " +
                          (actual ? "a " + actual->name : std::string("of an unregistered type")) +
                          ", not a " + f.targetType()->name);
    }
}

// An empty result means an error, while a method without a parameter gets a filled result holding
// a default EventArg. The caller passes a null arg when the key is absent.
std::optional<EventArg> FieldReader::ReadArg(const MethodInfo& method, const json* arg,
                                             const Site& s) {
    auto wrong = [&](const json& v) {
        _loader.Error(s, "method " + Quote(method.name) + " takes " +
                             std::string(ArgName(method.arg)) + ", got " + Show(v));
        return std::nullopt;
    };
    if (method.arg == ArgKind::None) {
        // An explicit null counts as no argument.
        if (arg && !arg->is_null()) return wrong(*arg);
        return EventArg{};
    }
    if (!arg) {
        _loader.Error(s, "method " + Quote(method.name) +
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
            if (!FitsFloat(*arg)) return wrong(*arg);
            return EventArg{arg->get<float>()};
        case ArgKind::String:
            if (!arg->is_string()) return wrong(*arg);
            return EventArg{arg->get<std::string>()};
        case ArgKind::Object: {
            // Null is a valid object argument and gives an empty reference; leaving the key out
            // was already refused above.
            if (arg->is_null()) return EventArg{Ref<GameObject>()};
            if (!arg->is_string()) return wrong(*arg);
            GameObject* go = _loader.ResolveObject(*arg, s, ArgName(method.arg));
            if (!go) return std::nullopt;
            return EventArg{Ref<GameObject>(go)};
        }
        // Handled before the switch; listed so that every kind has a case.
        case ArgKind::None:
            break;
    }
    return std::nullopt;
}

void FieldReader::ReadEvent(SceneEvent& event, const json& v, const Site& s) {
    if (!v.is_array()) {
        _loader.Error(
            s, "expected " + std::string(ToString(FieldKind::SceneEvent)) + ", got " + Show(v));
        return;
    }
    // Collected aside and then assigned as a whole, so the file's list replaces earlier bindings
    // instead of adding to them, and an empty array clears the event. Bad bindings are reported
    // and left out.
    std::vector<SceneEvent::Binding> bindings;
    for (std::size_t i = 0; i < v.size(); ++i) {
        Site bs = s;
        bs.field.append("[").append(std::to_string(i)).append("]");
        if (auto b = ReadBinding(v[i], bs)) bindings.push_back(std::move(*b));
    }
    event.bindings = std::move(bindings);
}

// Checks run from the outside in: shape, target, method, then argument. The argument comes last
// because its expected kind is known only once FindMethod has filled in out.method.
std::optional<SceneEvent::Binding> FieldReader::ReadBinding(const json& b, const Site& s) {
    if (!b.is_object()) {
        _loader.Error(s, "expected an event binding {\"target\", \"method\"}, got " + Show(b));
        return std::nullopt;
    }
    _loader.CheckKeys(b, BindingKeys, s, "an event binding");
    auto target = b.find("target");
    auto method = b.find("method");
    if (target == b.end() || !target->is_string() ||
        !target->get_ref<const std::string&>().starts_with("@")) {
        _loader.Error(s, "an event binding needs a \"target\" object of this file (\"@id\")");
        return std::nullopt;
    }
    if (method == b.end() || !method->is_string()) {
        _loader.Error(s, "an event binding needs a \"method\" name");
        return std::nullopt;
    }
    GameObject* go = _loader.ResolveObject(*target, s, "an object reference (\"@id\")");
    if (!go) return std::nullopt;
    SceneEvent::Binding out;
    if (!FindMethod(b, *go, method->get_ref<const std::string&>(), target->get<std::string>(), out,
                    s))
        return std::nullopt;
    auto arg = b.find("arg");
    auto value = ReadArg(*out.method, arg == b.end() ? nullptr : &*arg, s);
    if (!value) return std::nullopt;
    out.arg = std::move(*value);
    return out;
}

// The named component's method, or the first component of the target that has one.
bool FieldReader::FindMethod(const json& b, GameObject& go, const std::string& methodName,
                             const std::string& targetRef, SceneEvent::Binding& out,
                             const Site& s) {
    // A named component is binding: if it lacks the method, the search does not fall back to the
    // object's other components.
    if (auto comp = b.find("component"); comp != b.end()) {
        const TypeInfo* type = _loader.ComponentType(*comp, s);
        if (!type) return false;
        Component* c = FirstComponentOf(go, *type);
        if (!c) {
            _loader.Error(s, "object " + Quote(go.name()) + " (" + targetRef + ") has no " +
                                 Quote(type->name) + " component");
            return false;
        }
        out.target = c;
        out.type = type;
        out.method = type->FindMethod(methodName);
        if (!out.method) {
            std::vector<std::string_view> names;
            for (const MethodInfo& known : type->methods) names.push_back(known.name);
            _loader.Error(s, "unknown method " + Quote(methodName) + "; " + type->name +
                                 (names.empty() ? " has no event methods" : " has " + Join(names)));
            return false;
        }
        return true;
    }
    // Components are tried in the object's order, so when two of different types share a method
    // name the earlier one wins; "component" picks the other.
    for (auto& c : go.components()) {
        const TypeInfo* type = c->GetTypeInfo();
        // A component without type information has no method table to search.
        if (!type) continue;
        if (const MethodInfo* found = type->FindMethod(methodName)) {
            out.target = c.get();
            out.type = type;
            out.method = found;
            return true;
        }
    }
    _loader.Error(s, "unknown method " + Quote(methodName) + ": no component of object " +
                         Quote(go.name()) + " (" + targetRef + ") has it");
    return false;
}

}  // namespace engine
