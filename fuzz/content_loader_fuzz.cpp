// The content loader on arbitrary bytes: as a scene (with the shipped prefabs and assets it may
// name) and as a build list. Any outcome but a crash, a hang or a leak is fine.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/data/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FileLoader.h"
#include "platform/services/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetQuiet(true);
        engine::SetContentRoot(HB_SOURCE_DATA_DIR);
        return true;
    }();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::LoadSceneText(engine::ContentLibrary::Global(), text, "fuzz.json", "Fuzz", -1);
    } catch (const engine::DataLoadError& e) {
        for (const engine::DataError& error : e.errors) (void)error.ToString();
    }
    std::vector<engine::DataError> errors;
    engine::ReadBuildListText(text, "scenes.json", errors);
    for (const engine::DataError& error : errors) (void)error.ToString();
    return 0;
}
