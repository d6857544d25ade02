#include "platform/data/Content.h"

#include <system_error>

namespace engine {

namespace {

std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path DefaultRoot() {
    std::error_code ec;
#ifdef HB_PACKAGED_CONTENT
    // A build whose program carries the data in its own package (the browser's) finds it here.
    if (std::filesystem::is_directory(HB_PACKAGED_CONTENT, ec)) return HB_PACKAGED_CONTENT;
#endif
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = exe.parent_path() / ".." / "share" / "hivebreak" / "data";
        if (std::filesystem::is_directory(installed, ec))
            return std::filesystem::weakly_canonical(installed, ec);
    }
    return HB_SOURCE_DATA_DIR;
}

}  // namespace

void SetContentRoot(std::filesystem::path root) {
    if (!root.empty() && root.is_relative()) root = std::filesystem::absolute(root);
    Override() = std::move(root);
}

std::filesystem::path ContentRoot() {
    if (!Override().empty()) return Override();
    // The executable does not move while it runs.
    static const std::filesystem::path fallback = DefaultRoot();
    return fallback;
}

}  // namespace engine
