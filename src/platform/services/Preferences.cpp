#include "platform/services/Preferences.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/data/DataPaths.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

// Milliseconds a write waits for another connection's lock before giving up.
constexpr int BusyTimeoutMs = 2000;

// Damage found while opening; the constructor answers it by moving the file aside.
struct CorruptStore {
    std::string reason;
};

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string PathText(const std::filesystem::path& p) {
    return p.string();
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

bool PathTaken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The companions SQLite keeps next to a database; they belong to whichever main file they sit
// beside, so they travel with it.
constexpr std::string_view CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(_stmt); }

    int Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr);
    }
    sqlite3_stmt* Get() const { return _stmt; }
    void Finalize() {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
    }

private:
    sqlite3_stmt* _stmt = nullptr;
};

// Leaves a cached statement ready for its next use whichever way the caller returns.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : _stmt(stmt) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    sqlite3_stmt* operator->() const { return _stmt; }
    operator sqlite3_stmt*() const { return _stmt; }

private:
    sqlite3_stmt* _stmt;
};

// What one key holds; kind is SQLITE_INTEGER, SQLITE_TEXT, or SQLITE_NULL when absent.
struct StoredValue {
    int kind = SQLITE_NULL;
    long long number = 0;
    std::string text;
};

}  // namespace

struct Preferences::Impl {
    std::filesystem::path file;
    bool inMemory = false;
    sqlite3* db = nullptr;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    int batchDepth = 0;
    // Set when a write fails inside a batch, so the batch is undone even if the caller swallowed
    // the exception: SQLite may already have rolled the transaction back on its own.
    bool batchFailed = false;
    // What waits for the outer batch's commit (AfterCommit); dropped when the batch is undone.
    std::vector<std::function<void()>> afterCommit;

    ~Impl() { Close(); }

    void Close() {
        // Statements first: a connection with live statements does not close.
        select.Finalize();
        upsert.Finalize();
        remove.Finalize();
        removeAll.Finalize();
        if (db != nullptr) sqlite3_close(db);
        db = nullptr;
    }

    std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(what + " in the preference store '" + PathText(file) +
                                 "': " + Message());
    }

    // Opening steps that tell damage (CorruptStore) from every other failure (runtime_error).
    void CheckOpenStep(int rc, const char* step) const {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
        if (IsCorruption(rc)) throw CorruptStore{Message()};
        Fail(std::string("Could not ") + step);
    }

    // A header whose format versions this SQLite does not write would open read-only (or not
    // at all) and refuse every save; it is no store the game made.
    void CheckHeader() const {
        std::ifstream in(file, std::ios::binary);
        char header[20] = {};
        if (!in.read(header, sizeof header)) return;  // short or empty: SQLite decides
        if (std::memcmp(header, "SQLite format 3", 16) != 0) return;
        for (int at : {18, 19})
            if (header[at] != 1 && header[at] != 2)
                throw CorruptStore{
                    fmt::format("a header format version ({}) this SQLite cannot write",
                                static_cast<int>(static_cast<unsigned char>(header[at])))};
    }

    void Open() {
        if (!inMemory) CheckHeader();
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (inMemory) flags |= SQLITE_OPEN_MEMORY;
        int rc =
            sqlite3_open_v2(inMemory ? ":memory:" : PathText(file).c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = Message();
            Close();
            throw std::runtime_error("Could not open the preference store '" + PathText(file) +
                                     "': " + message);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        // Until the file has passed the checks, closing must neither fold a log into it nor
        // delete that log: both belong to whoever examines a damaged store later.
        SetCheckpointOnClose(false);

        if (sqlite3_db_readonly(db, "main") == 1) {
            throw std::runtime_error("The preference store '" + PathText(file) +
                                     "' is read-only; the game cannot save there.");
        }

        // The check comes before anything that writes: switching a damaged file to WAL would
        // rewrite its header, and a store moved aside must stay as it was found.
        std::string check;
        // A plain error here is a file this SQLite cannot read at all ("unsupported file
        // format": a header naming a schema format from nowhere): no store the game wrote.
        int checked = QueryText("PRAGMA quick_check", check);
        if ((checked & 0xff) == SQLITE_ERROR) throw CorruptStore{Message()};
        CheckOpenStep(checked, "check the database");
        if (check != "ok") {
            // The check reports one finding per line; the log line stays one line.
            for (char& c : check)
                if (c == '\n') c = ';';
            throw CorruptStore{"integrity check: " + check};
        }

        if (!inMemory) {
            std::string mode;
            CheckOpenStep(QueryText("PRAGMA journal_mode=WAL", mode), "switch to WAL");
            if (mode != "wal") {
                Log::Warningf("The preference store '{}' runs in journal mode '{}', not WAL.",
                              PathText(file), mode);
            }
        }
        // FULL syncs the log at every commit: once a save has returned it survives a power
        // cut, not only a crash of the game.
        CheckOpenStep(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr),
                      "set the sync mode");

        CheckOpenStep(sqlite3_exec(db,
                                   "CREATE TABLE IF NOT EXISTS preferences("
                                   "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                                   nullptr, nullptr, nullptr),
                      "create the table");

        // A table of that name with other columns is a database from elsewhere; it fails here.
        int prepared = select.Prepare(db, "SELECT value FROM preferences WHERE key = ?1");
        if (prepared == SQLITE_OK)
            prepared = upsert.Prepare(
                db, "INSERT OR REPLACE INTO preferences(key, value) VALUES (?1, ?2)");
        if (prepared == SQLITE_OK)
            prepared = remove.Prepare(db, "DELETE FROM preferences WHERE key = ?1");
        if (prepared == SQLITE_OK) prepared = removeAll.Prepare(db, "DELETE FROM preferences");
        if (prepared == SQLITE_ERROR) throw CorruptStore{"not a preference store: " + Message()};
        CheckOpenStep(prepared, "prepare statements");
        SetCheckpointOnClose(true);
    }

    void SetCheckpointOnClose(bool enabled) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
    }

    // The first column of the first row of sql, as text.
    int QueryText(const char* sql, std::string& out) const {
        Statement stmt;
        int rc = stmt.Prepare(db, sql);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt.Get());
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt.Get(), 0);
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        return rc;
    }

    std::filesystem::path MoveAside() {
        std::filesystem::path base = WithSuffix(file, ".corrupt-" + LocalTimestamp());
        std::filesystem::path target = base;
        for (int n = 1; PathTaken(target); ++n) target = WithSuffix(base, fmt::format("-{}", n));

        std::error_code ec;
        std::filesystem::rename(file, target, ec);
        if (ec) {
            throw std::runtime_error("The preference store '" + PathText(file) +
                                     "' is damaged and could not be moved to '" + PathText(target) +
                                     "': " + ec.message());
        }
        for (std::string_view suffix : CompanionSuffixes) {
            std::filesystem::path companion = WithSuffix(file, suffix);
            if (!PathTaken(companion)) continue;
            std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
            if (ec) {
                throw std::runtime_error("Could not move '" + PathText(companion) +
                                         "' aside: " + ec.message());
            }
        }
        return target;
    }

    StoredValue Read(std::string_view key) const {
        StoredValue value;
        StatementUse stmt(select.Get());
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) return value;
        if (rc != SQLITE_ROW) {
            Log::Errorf("Could not read '{}' from the preference store '{}': {}", key,
                        PathText(file), Message());
            return value;
        }
        value.kind = sqlite3_column_type(stmt, 0);
        if (value.kind == SQLITE_INTEGER) value.number = sqlite3_column_int64(stmt, 0);
        if (value.kind == SQLITE_TEXT) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            value.text.assign(text, sqlite3_column_bytes(stmt, 0));
        }
        return value;
    }

    void Run(sqlite3_stmt* stmt, std::string_view key, const char* what) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            if (batchDepth == 0) SavesCommitted();  // a write outside a batch commits itself
            return;
        }
        if (batchDepth > 0) batchFailed = true;
        Fail(std::string("Could not ") + what + " '" + std::string(key) + "'");
    }

    void Exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(std::string("Could not run ") + sql);
    }

    // Undo the open transaction without throwing: it runs while another exception is on its way.
    void RollbackQuietly() {
        if (sqlite3_get_autocommit(db)) return;
        if (sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log::Errorf("Could not roll back a batch in the preference store '{}': {}",
                        PathText(file), Message());
        }
    }
};

Preferences::Preferences(std::filesystem::path dbFile) : _impl(std::make_unique<Impl>()) {
    _impl->file = std::move(dbFile);
    try {
        _impl->Open();
        return;
    } catch (const CorruptStore& corrupt) {
        _impl->Close();
        std::filesystem::path aside = _impl->MoveAside();
        Log::Errorf(
            "The preference store '{}' is unreadable ({}); it was moved to '{}' and a fresh "
            "store was started.",
            PathText(_impl->file), corrupt.reason, PathText(aside));
    } catch (...) {
        _impl->Close();
        throw;
    }
    try {
        _impl->Open();
    } catch (const CorruptStore& corrupt) {
        _impl->Close();
        throw std::runtime_error("A fresh preference store at '" + PathText(_impl->file) +
                                 "' is unreadable too: " + corrupt.reason);
    } catch (...) {
        _impl->Close();
        throw;
    }
}

Preferences::~Preferences() = default;

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    StoredValue value = _impl->Read(key);
    // Only this class writes here, and it writes 32-bit values; anything wider was not ours.
    if (value.kind != SQLITE_INTEGER || value.number < INT_MIN || value.number > INT_MAX)
        return defaultValue;
    return static_cast<int>(value.number);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    StoredValue value = _impl->Read(key);
    return value.kind == SQLITE_TEXT ? std::move(value.text) : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const {
    return _impl->Read(key).kind != SQLITE_NULL;
}

void Preferences::SetInt(std::string_view key, int value) {
    StatementUse stmt(_impl->upsert.Get());
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, value);
    _impl->Run(stmt, key, "write");
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    StatementUse stmt(_impl->upsert.Get());
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    _impl->Run(stmt, key, "write");
}

void Preferences::DeleteKey(std::string_view key) {
    StatementUse stmt(_impl->remove.Get());
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    _impl->Run(stmt, key, "delete");
}

void Preferences::DeleteAll() {
    StatementUse stmt(_impl->removeAll.Get());
    _impl->Run(stmt, "*", "delete");
}

void Preferences::Batch(const std::function<void()>& writes) {
    Impl& impl = *_impl;
    if (impl.batchDepth == 0) {
        // IMMEDIATE takes the write lock up front, so a busy store fails here, before any of
        // the caller's work, instead of at the commit.
        impl.Exec("BEGIN IMMEDIATE");
        impl.batchFailed = false;
        impl.afterCommit.clear();
        ++impl.batchDepth;
        try {
            writes();
        } catch (...) {
            --impl.batchDepth;
            impl.afterCommit.clear();
            impl.RollbackQuietly();
            throw;
        }
        --impl.batchDepth;
        if (impl.batchFailed) {
            impl.afterCommit.clear();
            impl.RollbackQuietly();
            throw std::runtime_error("A write inside a batch failed in the preference store '" +
                                     PathText(impl.file) + "'; the whole batch was undone.");
        }
        if (sqlite3_exec(impl.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string message = impl.Message();
            impl.afterCommit.clear();
            impl.RollbackQuietly();
            throw std::runtime_error("Could not commit a batch to the preference store '" +
                                     PathText(impl.file) + "': " + message);
        }
        SavesCommitted();
        std::vector<std::function<void()>> done = std::move(impl.afterCommit);
        impl.afterCommit.clear();
        for (auto& f : done) f();
        return;
    }

    // A savepoint lets an inner batch that throws undo just its own writes when the outer
    // caller catches and carries on; nothing is committed before the outer batch ends.
    std::string name = fmt::format("batch{}", impl.batchDepth);
    impl.Exec(("SAVEPOINT " + name).c_str());
    const std::size_t waiting = impl.afterCommit.size();
    ++impl.batchDepth;
    try {
        writes();
    } catch (...) {
        --impl.batchDepth;
        impl.afterCommit.resize(waiting);
        std::string undo = "ROLLBACK TO " + name + "; RELEASE " + name;
        if (sqlite3_exec(impl.db, undo.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            impl.batchFailed = true;
        throw;
    }
    --impl.batchDepth;
    if (sqlite3_exec(impl.db, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        impl.batchFailed = true;
        impl.Fail("Could not close a nested batch");
    }
}

void Preferences::AfterCommit(std::function<void()> done) {
    if (_impl->batchDepth == 0) {
        done();
        return;
    }
    _impl->afterCommit.push_back(std::move(done));
}

bool Preferences::inMemory() const {
    return _impl->inMemory;
}

const std::filesystem::path& Preferences::file() const {
    return _impl->file;
}

Preferences::Preferences(MemoryStore) : _impl(std::make_unique<Impl>()) {
    _impl->inMemory = true;
    try {
        _impl->Open();
    } catch (const CorruptStore& corrupt) {
        _impl->Close();
        throw std::runtime_error("A store in memory is unreadable: " + corrupt.reason);
    }
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
    return std::unique_ptr<Preferences>(new Preferences(MemoryStore{}));
}

namespace {
std::unique_ptr<Preferences> g_current;
std::optional<std::string> g_problem;
}  // namespace

Preferences& Preferences::Current() {
    if (g_current) return *g_current;
    try {
        g_current = std::make_unique<Preferences>(DataDir() / "preferences.db");
        g_problem.reset();
    } catch (const std::exception& e) {
        // Losing progress is bad; not being able to play at all is worse.
        g_problem = e.what();
        Log::Errorf("Progress will not be kept, the game plays on a store in memory: {}", e.what());
        g_current = OpenInMemory();
    }
    return *g_current;
}

const std::optional<std::string>& Preferences::CurrentProblem() {
    return g_problem;
}

void Preferences::ResetCurrent() {
    g_current.reset();
    g_problem.reset();
}

}  // namespace engine
