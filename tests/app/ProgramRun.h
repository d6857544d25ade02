#pragma once
// Runs the shipped program as a process, for tests of its modes and exit statuses.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace hbtest {

struct ProgramResult {
    int status;
    std::string output;  // stdout and stderr together
};

inline ProgramResult RunProgram(const std::string& args) {
    std::string cmd = std::string(HB_BINARY_PATH) + " " + args + " 2>&1";
    ProgramResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// A fresh, empty folder under the system's temporary directory.
inline std::filesystem::path FreshTempDir(const std::string& name) {
    // The process id keeps test runs that share the machine out of each other's folders.
    auto d = std::filesystem::temp_directory_path() /
             ("hivebreak-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace hbtest
