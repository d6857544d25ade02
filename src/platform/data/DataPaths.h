#pragma once
// The folder that holds everything the game writes: saves, logs, analytics.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Overrides the data folder (the --data-dir option and tests use this). An empty path returns
// to the default folder. A relative path is taken relative to the current working directory at
// the time of the call.
void SetDataDir(std::filesystem::path dir);

// The data folder, created on first use: the folder set by SetDataDir, else
// $XDG_DATA_HOME/hivebreak when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/hivebreak. Throws std::runtime_error naming the folder when it cannot be
// created, or when neither variable gives a usable location.
std::filesystem::path DataDir();

// Called after each committed save to the data folder. The desktop's file system already
// holds it; in the browser the folder is kept in memory and copied to the browser's own
// storage from here.
void SavesCommitted();
// Why dir cannot serve as the data folder (not a folder, cannot be created, cannot be
// written), or none when it can; creates it when missing. For the --data-dir option, which
// refuses what the game could not use.
std::optional<std::string> DataDirProblem(const std::filesystem::path& dir);

}  // namespace engine
