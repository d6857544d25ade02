#pragma once
// Checks of the engine's own invariants: a programmer error, never bad outside input (that
// is reported as a DataError or refused with a message). The check stays on in every build,
// so a broken rule stops the program where it is broken, with a sentence that says which
// rule and what to do, instead of corrupting state further on.
//
//   HB_ASSERT(layer >= 0 && layer < 32, "Layers are numbered 0 to 31.");

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);
}

#define HB_ASSERT(condition, message)   \
    ((condition) ? static_cast<void>(0) \
                 : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
