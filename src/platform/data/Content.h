#pragma once
// The game's content folder: scenes, prefabs, assets and the build list.
#include <filesystem>

namespace engine {

// Points the content folder elsewhere (tests, a --content option). An empty path returns to
// the default. A relative path is taken relative to the working directory at the time of the
// call. Cached prefabs and assets are not dropped: call ClearDataCaches when switching.
void SetContentRoot(std::filesystem::path root);

// The folder set by SetContentRoot, else ../share/hivebreak/data beside the executable when an
// installed copy is there, else the source tree's data folder.
std::filesystem::path ContentRoot();

}  // namespace engine
