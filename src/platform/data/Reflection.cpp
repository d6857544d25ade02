#include "platform/data/Reflection.h"

#include <map>

#include "platform/object/Component.h"
#include "platform/services/Log.h"
#include "platform/time/SceneEvent.h"

namespace engine {

std::string_view ToString(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "a boolean";
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Float:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Enum:
            return "an enumeration member name";
        case FieldKind::Vector2:
            return "an array of 2 numbers";
        case FieldKind::Vector3:
            return "an array of 3 numbers";
        case FieldKind::Quaternion:
            return "an array of 3 Euler angles in degrees";
        case FieldKind::Color:
            return "an array of 3 or 4 numbers or \"#rrggbb\"";
        case FieldKind::ObjectRef:
            return "an object reference (\"@id\" or \"prefab:Name\")";
        case FieldKind::ComponentRef:
            return "a component reference (\"@id\" or \"prefab:Name\")";
        case FieldKind::AssetRef:
            return "an asset reference (\"asset:folder/Name\")";
        case FieldKind::SceneEvent:
            return "a list of event bindings";
        case FieldKind::Struct:
            return "an object";
        case FieldKind::List:
            return "an array";
    }
    return "?";
}

const std::string* EnumInfo::NameOf(int value) const {
    for (auto& [n, v] : members)
        if (v == value) return &n;
    return nullptr;
}
const int* EnumInfo::ValueOf(std::string_view name) const {
    for (auto& [n, v] : members)
        if (n == name) return &v;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    // Subclass methods were appended after the base's: the last match is the most derived.
    const MethodInfo* found = nullptr;
    for (auto& m : methods)
        if (m.name == n) found = &m;
    return found;
}

// Defined with the UI: components that scenes name but code may never mention, which the
// linker would otherwise leave out of a program built on the static engine library.
void RegisterUiTypes();

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> r;
    return r;
}
// Not from Registry itself: that also runs during static initialisation.
void RegisterBuiltInTypes() {
    [[maybe_unused]] static const bool done = (RegisterUiTypes(), true);
}
}  // namespace

bool Types::Register(const TypeInfo& type) {
    auto [it, inserted] = Registry().emplace(type.name, &type);
    if (!inserted && it->second != &type)
        Log::Errorf("Two types registered under the name '{}'; the second is ignored.", type.name);
    return inserted;
}

const TypeInfo* Types::Find(std::string_view name) {
    RegisterBuiltInTypes();
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Types::All() {
    RegisterBuiltInTypes();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

void SceneEvent::Invoke() const {
    // Copy: a bound method may change the bindings (rare, but never walk a changing list).
    auto snapshot = bindings;
    for (const Binding& b : snapshot) {
        Component* c = b.target.get();
        if (!c || !b.method || !b.type) continue;
        if (void* self = b.type->fromComponent(c)) b.method->invoke(self, b.arg);
    }
    _listeners.Raise();
}

}  // namespace engine
