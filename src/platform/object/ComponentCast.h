#pragma once
// dynamic_cast<T*> for the component searches (GetComponent, FindObjectsOfType and the like),
// answered from a table kept per T: whether a component is a T depends on its class alone, and
// a failed dynamic_cast compares class names letter by letter, which a search over every
// component of a scene does for nearly each one.
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

template <class T, class C>
T* ComponentCast(C* c) {
    if constexpr (std::is_base_of_v<T, C>) {
        return c;
    } else {
        // One table per T; everything runs on the main thread, tests' threads keep their own.
        static thread_local std::unordered_map<const std::type_info*, bool> isA;
        auto [it, added] = isA.try_emplace(&typeid(*c), false);
        if (added) it->second = dynamic_cast<T*>(c) != nullptr;
        return it->second ? dynamic_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine
