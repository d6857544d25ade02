#pragma once
// dynamic_cast<T*> for the component searches (GetComponent, FindObjectsOfType and the like),
// answered from a table kept per T: whether a component is a T, and where the T sits in it,
// depend on its class alone, and a failed dynamic_cast compares class names letter by letter,
// which a search over every component of a scene does for nearly each one.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

template <class T, class C>
T* ComponentCast(C* c) {
    if constexpr (std::is_base_of_v<T, C>) {
        return c;
    } else {
        // One table per T, of the T's distance from the component in bytes by class, with a
        // few classes met lately in front of it; everything runs on the main thread, tests'
        // threads keep their own.
        constexpr std::ptrdiff_t NotA = PTRDIFF_MIN;
        struct Recent {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = NotA;
        };
        static thread_local Recent recent[8];
        static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        const std::type_info* type = &typeid(*c);
        Recent& r = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 7];
        if (r.type != type) {
            auto [it, added] = offsets.try_emplace(type, NotA);
            if (added) {
                T* t = dynamic_cast<T*>(c);
                if (t)
                    it->second =
                        reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
            }
            r = {type, it->second};
        }
        if (r.offset == NotA) return nullptr;
        using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(c) + r.offset);
    }
}

}  // namespace engine
