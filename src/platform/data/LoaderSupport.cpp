/*
 * Gives the rest of the loader its type lookup, the wording of its messages and its rule for data
 * names. Values, names and object descriptions are cut to a bounded length where they could be
 * long, so that one bad value cannot flood a message. Paths are handled purely as text, without
 * touching the disk. The only state kept here is a flag that makes the first type lookup register
 * the engine's components.
 */
#include "platform/data/LoaderSupport.h"

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/Renderer.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine::loading {

namespace fs = std::filesystem;

// Engine components register from static initialisers in their own files. A program whose
// code never names one (the game names no BoxCollider) leaves that file out of its link, and
// its scenes could not use the type; so the loader names them all before looking types up.
const TypeInfo* FindType(std::string_view name) {
    // A static local is initialised once, on the first call. Registering a type that its own file
    // has already registered changes nothing: Register keeps the first entry and complains only if
    // a different description holds the name.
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

namespace {
constexpr std::size_t ShowMax = 60;

// Appends v in compact JSON until out passes budget, so that a huge value costs no more than
// a small one.
void Excerpt(const json& v, std::string& out, std::size_t budget) {
    if (out.size() > budget) return;
    if (v.is_object()) {
        out += '{';
        // The loop ends early only when out has passed the budget, so Show can tell from the
        // length alone that something was left out. Closing brackets are still added, but Show's
        // cut removes them.
        for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
            if (it != v.begin()) out += ',';
            // Wrapping the key as a JSON value gives it the same quotes, escapes and length limit
            // as any string.
            Excerpt(json(it.key()), out, budget);
            out += ':';
            Excerpt(it.value(), out, budget);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
            if (it != v.begin()) out += ',';
            Excerpt(*it, out, budget);
        }
        out += ']';
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Only the part that could be shown is copied and escaped. A string of 1000 plain
        // characters is cut to 60, which the two quotes bring to 62, past the budget, so Show
        // still marks it as shortened.
        json cut = s.size() > budget ? json(s.substr(0, budget)) : v;
        // A cut may split a character; it is shown replaced rather than refused.
        out += cut.dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += v.dump();
    }
}
}  // namespace

std::string Show(const json& v) {
    std::string s;
    Excerpt(v, s, ShowMax);
    // 57 characters and three dots make exactly ShowMax.
    if (s.size() > ShowMax) s = s.substr(0, ShowMax - 3) + "...";
    return s;
}

std::string Quote(std::string_view s) {
    std::string out(1, '\'');
    // The limit applies to the text inside the quotes, so the result can reach 62 characters.
    if (s.size() > ShowMax) {
        out.append(s.substr(0, ShowMax - 3));
        out += "...";
    } else {
        out.append(s);
    }
    out += '\'';
    return out;
}

std::string Join(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

namespace {
fs::path WithoutTrailingSlash(fs::path p) {
    p = p.lexically_normal();
    // A path such as "content/" ends in an empty element, which no file under the folder has in
    // that place. Taking the parent drops it, so that the element by element comparison in
    // DisplayPath can match the whole root.
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    return p;
}
}  // namespace

std::string DisplayPath(const fs::path& file, const fs::path& root) {
    // With root "content/", the file "content/scenes/a.json" becomes "scenes/a.json". The result
    // is empty when no relative path can be formed, as between an absolute and a relative path.
    fs::path rel = file.lexically_normal().lexically_relative(WithoutTrailingSlash(root));
    // Comparing the first element, not the leading characters, keeps a folder named "..old" inside
    // the root from being taken for a step out of it.
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.generic_string();
}

bool ValidDataName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // A backslash separates folders on Windows, where "a\..\b" would otherwise pass the loop below
    // as a single part.
    if (name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Each part between slashes is checked whole: "a/../b" and "a//b" are refused, while "a..b"
    // passes. After the last part start is size + 1, which ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string_view ArgName(ArgKind kind) {
    // The phrases carry their own article so that they fit into a sentence; "?" is reached only by
    // a value outside the enumeration.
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
    // Types that are not components may have no fromComponent, and calling an empty std::function
    // throws, so it is tested first. The component itself is returned, not the pointer to the
    // described type that fromComponent gives.
    for (auto& c : go.components())
        if (type.fromComponent && type.fromComponent(c.get())) return c.get();
    return nullptr;
}

std::string Describe(const GameObject& go, std::string_view id) {
    std::string s = "object " + Quote(go.name());
    // Gives "object 'Door' (@d1)" for the id "d1", and just "object 'Door'" when there is no id.
    if (!id.empty()) s += " (@" + std::string(id) + ")";
    return s;
}

}  // namespace engine::loading
