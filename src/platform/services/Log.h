#pragma once
// Debug, warning and error lines. Level scenes switch debug output off through SetDebugEnabled.
#include <fmt/core.h>

#include <string_view>

namespace engine::Log {

void Debug(std::string_view message);
// Facts worth seeing in every run (load and bake times); the debug switch does not hide them.
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

// The engine's debug switch: when off, Debug lines are dropped (warnings and errors still show).
void SetDebugEnabled(bool enabled);
bool DebugEnabled();

// Silences everything below errors (tests and benchmarks turn the chatter down).
void SetQuiet(bool quiet);

template <class... A>
void Debugf(fmt::format_string<A...> f, A&&... args) {
    if (DebugEnabled()) Debug(fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Infof(fmt::format_string<A...> f, A&&... args) {
    Info(fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... args) {
    Warning(fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... args) {
    Error(fmt::format(f, std::forward<A>(args)...));
}

}  // namespace engine::Log
