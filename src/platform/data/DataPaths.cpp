#include "platform/data/DataPaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {
std::filesystem::path g_override;

std::filesystem::path DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "hivebreak";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        throw std::runtime_error(
            "Cannot find a data folder: HOME is not set and XDG_DATA_HOME is not an absolute "
            "path. Set one of them or pass --data-dir.");
    }
    return std::filesystem::path(home) / ".local" / "share" / "hivebreak";
}
}  // namespace

void SetDataDir(std::filesystem::path dir) {
    g_override = dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir);
}

std::filesystem::path DataDir() {
    std::filesystem::path dir = g_override.empty() ? DefaultDataDir() : g_override;
    // Checked on every call, not once: the folder may have been removed while the game ran, and
    // a stat is cheap next to the writes that follow.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::string reason = ec ? ec.message() : "a file of that name is in the way";
        throw std::runtime_error("Cannot create the data folder '" + dir.string() + "': " + reason);
    }
    return dir;
}

void SavesCommitted() {
#ifdef __EMSCRIPTEN__
    // The page's runtime (web/runtime.js) writes the folder out to IndexedDB, one write at a
    // time; there is nothing to do where it is not loaded (tests under node).
    EM_ASM({
        if (Module["hbSyncSaves"]) Module["hbSyncSaves"]();
    });
#endif
}

std::optional<std::string> DataDirProblem(const std::filesystem::path& dir) {
    if (dir.empty()) return "the path is empty";
    std::error_code ec;
    auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return "'" + dir.string() + "' is not a folder";
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create the folder '" + dir.string() + "': " + ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return "'" + dir.string() + "' is not a folder";
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return "cannot write in the folder '" + dir.string() + "': " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace engine
