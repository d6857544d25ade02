#pragma once
// Member names of an enumeration whose values run 0, 1, 2 ... in declaration order, for data
// files and logs. Write at global scope, after the enumeration:
//   HB_ENUM_NAMES(game::ItemName, "Bandages", "Bottle", "Gold")
#include <optional>
#include <string_view>

namespace engine {

template <class E>
struct EnumNames;  // specialised by HB_ENUM_NAMES

template <class E>
std::string_view EnumName(E value) {
    auto i = static_cast<std::size_t>(value);
    constexpr std::size_t n = std::size(EnumNames<E>::names);
    return i < n ? EnumNames<E>::names[i] : std::string_view{};
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    constexpr std::size_t n = std::size(EnumNames<E>::names);
    for (std::size_t i = 0; i < n; ++i)
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace engine

#define HB_ENUM_NAMES(E, ...)                                      \
    template <>                                                    \
    struct engine::EnumNames<E> {                                  \
        static constexpr std::string_view names[] = {__VA_ARGS__}; \
        static constexpr std::string_view typeName = #E;           \
    };
