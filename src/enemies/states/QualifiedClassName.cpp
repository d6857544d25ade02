/*
 * Builds a readable, dotted label from a type's mangled name.
 */
#include "enemies/states/QualifiedClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace game::AI {

std::string QualifiedClassName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc buffer, hence the free deleter; on failure the mangled name
    // is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view Outer = "game::";
    if (name.starts_with(Outer)) name.erase(0, Outer.size());
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "AI::RoachIdleState" becomes "AI.RoachIdleState"; the extra step skips the second colon.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace game::AI
