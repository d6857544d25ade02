// The preference store opened on arbitrary bytes where preferences.db should be: a damaged
// file is moved aside and a fresh store made, a foreign one read for what it holds. Any
// outcome but a crash, a hang or a leak is fine; the store must always come up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/Log.h"
#include "platform/services/Preferences.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        engine::Log::SetQuiet(true);
        fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("hivebreak-fuzz-" + std::to_string(getpid()));
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "preferences.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::Preferences store(dir / "preferences.db");
        for (const char* key : {"ID00000001", "ID00000002", "ID00000003", "ID00000004", "Silver",
                                "Rifle", "Tesla", ""}) {
            (void)store.GetInt(key, -1);
            (void)store.GetString(key, "none");
            (void)store.HasKey(key);
        }
        store.Batch([&] {
            store.SetInt("Silver", 5);
            store.SetString("ID00000002", "Fuzz");
        });
        if (store.GetInt("Silver") != 5) std::abort();  // a store that came up must work
    }
    fs::remove_all(dir);
    return 0;
}
