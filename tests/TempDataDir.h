#pragma once
// Points the data folder at a fresh temporary folder for one test and removes it afterwards,
// closing the process-wide preference store on both sides so no test sees another's values.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/data/DataPaths.h"
#include "platform/services/Preferences.h"

namespace hbtest {

class TempDataDir {
public:
    TempDataDir() {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("hivebreak-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        engine::Preferences::ResetCurrent();
        engine::SetDataDir(_dir);
    }
    ~TempDataDir() {
        engine::Preferences::ResetCurrent();
        engine::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return _dir; }

private:
    std::filesystem::path _dir;
};

}  // namespace hbtest
