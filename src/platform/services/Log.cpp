/*
 * Passes messages to one stderr logger after checking two process-wide switches: Debug needs
 * g_debugEnabled on and g_quiet off, Info and Warning need only g_quiet off, and Error ignores
 * both.
 */
#include "platform/services/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::Log {
namespace {
bool g_debugEnabled = true;
bool g_quiet = false;

// Created on first use, so it does not depend on static initialisation order.
spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("hivebreak");
        l->set_pattern("[%l] %v");
        // spdlog starts at info level, which would drop debug lines whatever the switches say.
        l->set_level(spdlog::level::debug);
        return l;
    }();
    return *logger;
}
}  // namespace

void Debug(std::string_view message) {
    if (g_debugEnabled && !g_quiet) Logger().debug(message);
}
void Info(std::string_view message) {
    if (!g_quiet) Logger().info(message);
}
void Warning(std::string_view message) {
    if (!g_quiet) Logger().warn(message);
}
void Error(std::string_view message) {
    Logger().error(message);
}

void SetDebugEnabled(bool enabled) {
    g_debugEnabled = enabled;
}
bool DebugEnabled() {
    return g_debugEnabled && !g_quiet;
}
void SetQuiet(bool quiet) {
    g_quiet = quiet;
}

}  // namespace engine::Log
