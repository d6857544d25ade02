/*
 * Prints a failed check's place, message and condition to stderr, flushed because abort need not
 * flush streams.
 */
#include "platform/debug/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken rule: %s\n  (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
