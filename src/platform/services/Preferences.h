#pragma once
// The key-value store for progress: 32-bit integers and strings under string keys, kept in an
// SQLite database. Each key holds one type; reading it as the other type gives the default.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    // Opens or creates the store. A file that is not a readable store (garbage, a damaged
    // database) is renamed aside to "<name>.corrupt-<YYYYMMDD-HHMMSS>", logged as an error, and
    // replaced by an empty store. Throws std::runtime_error for anything that is not damage
    // (a missing or unwritable folder, a store locked by another process).
    explicit Preferences(std::filesystem::path dbFile);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Reads never throw: a failed read is logged and gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    // Writes throw std::runtime_error when the database refuses them. Outside a batch each
    // write is its own transaction and has been committed when it returns.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Runs done once what has been written is committed: at once outside a batch, else after
    // the outer batch's commit; never when that batch is undone. Reports of a save go here, so
    // that none is made before the save is true.
    void AfterCommit(std::function<void()> done);

    // Runs writes as one transaction: all of them land or none does. When writes throws, or a
    // write fails inside, the store is left exactly as before and the exception propagates.
    // A batch inside a batch becomes part of the outer one; if the inner one throws, only its
    // own writes are undone.
    void Batch(const std::function<void()>& writes);

    const std::filesystem::path& file() const;
    // A store that keeps nothing past the process (the fallback of Current()).
    static std::unique_ptr<Preferences> OpenInMemory();
    bool inMemory() const;

    // The process-wide store in DataDir()/"preferences.db", opened on first use. When it cannot
    // be opened (no usable data folder, a folder in the file's place, a read-only folder ...)
    // the game still plays: the reason is logged once and kept in CurrentProblem(), and the
    // store lives in memory.
    static Preferences& Current();
    // Why progress is not being kept, for the start scene to show; none while the store is on
    // disk. Set when Current() opens the store.
    static const std::optional<std::string>& CurrentProblem();
    // Closes the process-wide store; the next Current() opens it again (after a data folder
    // change, and between tests).
    static void ResetCurrent();

private:
    struct MemoryStore {};
    explicit Preferences(MemoryStore);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
