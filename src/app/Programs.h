#pragma once
// The program's modes, kept apart from the command-line parsing.
#include <cstdint>
#include <optional>
#include <string>

namespace hb {

struct Options {
    bool headless = false;
    bool validate = false;
    int scene = 0;
    int frames = 600;
    std::optional<std::uint64_t> seed;
    float speed = 1.0f;
    std::string dataDir;
    std::string contentDir;
};

// Exit statuses: 0 done, 1 the content could not be loaded, 2 a usage error.
int RunHeadless(const Options& options);
int RunValidate(const Options& options);

}  // namespace hb
