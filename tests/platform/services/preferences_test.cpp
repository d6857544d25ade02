/*
 * Runs the preference store and the folder it lives in against real files. Most checks write
 * through the shared store from Preferences::Current(), then either drop it with ResetCurrent() or
 * open another Preferences on the same file, so they judge what was committed and not what one
 * connection remembers. Damage checks plant bytes at the store's path before opening it, then
 * search the folder for what was moved aside. The data folder and the environment are
 * process-wide, so a test that changes them must do so before it asks for the current store, and
 * restore them afterwards.
 */
#include "platform/services/Preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "platform/data/DataPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using testing::HasSubstr;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, so a
// comparison with non-empty expected bytes still fails.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, since trunc drops old content. The parent folder must exist already.
// The stream closes on return, so the bytes can be read back or opened by a store straight away.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Looks at file names directly inside dir, not in subfolders. Directory iteration has no set
// order, so the result is sorted; callers rely on that to find a database ahead of its "-wal"
// companion, whose name is the same text with more after it.
std::vector<fs::path> FilesContaining(const fs::path& dir, std::string_view part) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

fs::path StoreFile() {
    return engine::DataDir() / "preferences.db";
}

class PreferencesTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this member is made anew for each
    // one and lives until its body has ended.
    hbtest::TempDataDir _data;
};

// What both getters must give for one key. No case stores -1 or "dflt", so getting either back
// proves that the getter fell through to its default.
struct ReadCase {
    const char* key;
    int asInt;             // read with default -1
    const char* asString;  // read with default "dflt"
    bool present;
};

// Writes one key per situation, then reads each with both getters. A value is not converted:
// "digits" holds the text "12", so GetInt gives -1 and not 12. "retyped" shows that the last write
// decides the type as well as the value.
TEST_F(PreferencesTest, EachKeyKeepsItsTypeAndReadsAsTheOtherTypeGiveTheDefault) {
    Preferences& store = Preferences::Current();
    store.SetInt("count", 5);
    store.SetInt("max", INT_MAX);
    store.SetInt("min", INT_MIN);
    store.SetString("name", "Ann");
    store.SetString("digits", "12");
    store.SetString("empty", "");
    store.SetInt("retyped", 3);
    store.SetString("retyped", "now text");

    const ReadCase cases[] = {
        {"count", 5, "dflt", true},        {"max", INT_MAX, "dflt", true},
        {"min", INT_MIN, "dflt", true},    {"name", -1, "Ann", true},
        {"digits", -1, "12", true},        {"empty", -1, "", true},
        {"retyped", -1, "now text", true}, {"missing", -1, "dflt", false},
    };
    // The first pass reads through the connection that wrote, the second through a new one, so a
    // type that was lost on the way to the file shows up only in the second.
    for (bool reopened : {false, true}) {
        if (reopened) Preferences::ResetCurrent();
        const Preferences& reader = Preferences::Current();
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.key << (reopened ? " after reopening" : ""));
            EXPECT_EQ(reader.GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(reader.GetString(c.key, "dflt"), c.asString);
            EXPECT_EQ(reader.HasKey(c.key), c.present);
        }
    }
}

TEST_F(PreferencesTest, DeleteKeyRemovesOneKeyAndDeleteAllRemovesEvery) {
    Preferences& store = Preferences::Current();
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetInt("c", 3);

    store.DeleteKey("b");
    // Deleting a key that was never set must pass quietly and leave the others alone.
    store.DeleteKey("never there");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("b", "gone"), "gone");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    // The store has to accept writes after being emptied, including a key it held before.
    store.SetInt("a", 4);
    EXPECT_EQ(store.GetInt("a"), 4);
}

TEST_F(PreferencesTest, BatchThatThrowsHalfwayLeavesTheStoreExactlyAsItWas) {
    Preferences& store = Preferences::Current();
    store.SetInt("level", 1);
    store.SetString("name", "old");
    store.SetInt("doomed", 9);

    // The batch makes each kind of change, an overwrite, an insert and a delete, before it throws,
    // so the undo has to cover all three. The exception must also reach the caller with its type
    // intact.
    EXPECT_THROW(store.Batch([&] {
        store.SetInt("level", 2);
        store.SetInt("new", 3);
        store.SetString("name", "new");
        store.DeleteKey("doomed");
        throw std::runtime_error("power cut");
        store.SetInt("after", 4);
    }),
                 std::runtime_error);

    // Reading on the same connection catches values left behind in memory; reading after a reset
    // catches changes that reached the file.
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after reopening" : "same connection");
        if (reopened) Preferences::ResetCurrent();
        const Preferences& reader = Preferences::Current();
        EXPECT_EQ(reader.GetInt("level"), 1);
        EXPECT_EQ(reader.GetString("name"), "old");
        EXPECT_EQ(reader.GetInt("doomed"), 9);
        EXPECT_FALSE(reader.HasKey("new"));
        EXPECT_FALSE(reader.HasKey("after"));
    }
    // No transaction may be left open behind the failed batch.
    Preferences::Current().SetInt("level", 5);
    // SQLite rolls back an open transaction when its connection closes. A leftover one would take
    // the 5 with it, and the read below would give 1.
    Preferences::ResetCurrent();
    EXPECT_EQ(Preferences::Current().GetInt("level"), 5);
}

TEST_F(PreferencesTest, NestedBatchIsCommittedOnlyWithTheOuterOne) {
    Preferences& store = Preferences::Current();
    Preferences observer(store.file());  // a second connection sees only committed data

    store.Batch([&] {
        store.SetInt("outer", 1);
        // This batch ends normally inside the outer one. Its write is visible to store at once but
        // must stay hidden from observer until the outer batch ends.
        store.Batch([&] { store.SetInt("inner", 2); });
        EXPECT_EQ(store.GetInt("inner"), 2) << "the batch sees its own writes";
        EXPECT_FALSE(observer.HasKey("inner")) << "the inner batch committed on its own";
    });
    EXPECT_EQ(observer.GetInt("outer"), 1);
    EXPECT_EQ(observer.GetInt("inner"), 2);

    // Ending an inner batch is not a commit: "inner2" was written by a batch that succeeded, yet
    // it must go when the outer one throws.
    EXPECT_THROW(store.Batch([&] {
        store.Batch([&] { store.SetInt("inner2", 3); });
        throw std::runtime_error("outer fails after the inner batch ended");
    }),
                 std::runtime_error);
    // The observer shows that nothing was committed, the store that its own view was rolled back
    // too.
    EXPECT_FALSE(observer.HasKey("inner2"));
    EXPECT_FALSE(store.HasKey("inner2"));
}

TEST_F(PreferencesTest, InnerBatchThatThrowsUndoesOnlyItsOwnWritesWhenTheOuterCarriesOn) {
    Preferences& store = Preferences::Current();
    store.Batch([&] {
        store.SetInt("before", 1);
        try {
            store.Batch([&] {
                store.SetInt("inner", 2);
                // Overwrites a value the outer batch has written but not committed. The undo must
                // return to that 1, not to the state before the outer batch, when the key did not
                // exist.
                store.SetInt("before", 99);
                throw std::logic_error("inner fails");
            });
        } catch (const std::logic_error&) {
        }
        store.SetInt("after", 3);
    });
    Preferences::ResetCurrent();
    const Preferences& reader = Preferences::Current();
    EXPECT_EQ(reader.GetInt("before"), 1);
    EXPECT_FALSE(reader.HasKey("inner"));
    EXPECT_EQ(reader.GetInt("after"), 3);
}

// A real store with enough keys to span several pages, with its second page overwritten.
std::string DamagedDatabaseBytes(const fs::path& scratch) {
    {
        // The inner scope closes the store before its file is read. A clean close folds the
        // write-ahead log into the main file, so the bytes read below hold all the keys.
        Preferences store(scratch);
        // One batch makes a single commit of the 400 writes.
        store.Batch([&] {
            for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), "value");
        });
    }
    std::string bytes = ReadBytes(scratch);
    fs::remove(scratch);
    if (bytes.size() < 3 * 4096) ADD_FAILURE() << "the scratch store is too small to damage";
    // Overwrites offsets 4096 to 4607, the start of the second 4096-byte page. The first page with
    // the SQLite header stays whole, so the file still looks like a database and the damage shows
    // only when that page is read. The size test in the loop keeps it in range even after the
    // failure above, which does not stop the function.
    for (std::size_t i = 4096; i < 4096 + 512 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

// The same in rollback-journal mode: switching such a file to WAL would rewrite its header.
std::string DamagedRollbackDatabaseBytes(const fs::path& scratch) {
    std::string bytes = DamagedDatabaseBytes(scratch);
    // Bytes 18 and 19 of a SQLite header are the write and read format versions: 2 means WAL, 1 a
    // rollback journal. The moved file is later compared with these exact bytes, so a store that
    // changed the header before noticing the damage would fail.
    bytes[18] = bytes[19] = 1;
    return bytes;
}

struct DamageCase {
    const char* name;
    // A plain function pointer, so an entry can be a named function or a lambda without captures.
    // The scratch path is for builders that need a real store first; the others ignore it.
    std::string (*bytes)(const fs::path& scratch);
};

const DamageCase DamageCases[] = {
    {"garbage",
     [](const fs::path&) {
         std::string bytes;
         // A fixed pattern, so each run sees the same bytes: i = 0 gives 11, 1 gives 48, and 7
         // gives 270 % 251 = 19.
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 251));
         return bytes;
     }},
    {"short text", [](const fs::path&) { return std::string("not a database\n"); }},
    {"damaged page", DamagedDatabaseBytes},
    {"damaged page, rollback journal", DamagedRollbackDatabaseBytes},
};

TEST_F(PreferencesTest, DamagedStoreIsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    for (const DamageCase& damage : DamageCases) {
        SCOPED_TRACE(damage.name);
        Preferences::ResetCurrent();
        // Each case has its own folder, so the search for moved files cannot pick up those of an
        // earlier case.
        const fs::path dir = engine::DataDir() / damage.name;
        fs::create_directories(dir);
        const fs::path file = dir / "preferences.db";
        const std::string original = damage.bytes(dir / "scratch.db");
        // A log that does not belong to the new store. It has to move along with the database, or
        // the fresh store would start beside a foreign log.
        const std::string staleWal = "stale log bytes";
        WriteBytes(file, original);
        WriteBytes(fs::path(file) += "-wal", staleWal);

        testing::internal::CaptureStderr();
        // The optional lets the store be built inside the try and used after it. Since the
        // exception is caught, the stderr capture below is ended on both paths.
        std::optional<Preferences> store;
        try {
            store.emplace(file);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "opening threw: " << e.what();
        }
        const std::string log = testing::internal::GetCapturedStderr();
        if (!store) continue;

        // The database plus the companions SQLite keeps beside it (log, shared memory).
        const std::vector<fs::path> aside = FilesContaining(dir, "preferences.db.corrupt-");
        // At least two, the database and its log; a shared-memory file may have moved as well.
        ASSERT_GE(aside.size(), 2u);
        // The shortest name sorts first, so this is the database itself. The full-match pattern
        // below would reject a companion with its extra ending.
        const fs::path& moved = aside[0];
        EXPECT_THAT(moved.filename().string(),
                    testing::MatchesRegex(R"(preferences\.db\.corrupt-[0-9]{8}-[0-9]{6})"));
        EXPECT_EQ(ReadBytes(moved), original);
        EXPECT_EQ(ReadBytes(fs::path(moved) += "-wal"), staleWal);
        EXPECT_THAT(log, HasSubstr("[error]"));
        // The closing quote matters: the moved file's path begins with the original path, so
        // without the quote the new name alone would satisfy this check.
        EXPECT_THAT(log, HasSubstr(file.string() + "'"));
        EXPECT_THAT(log, HasSubstr(moved.string()));

        // "key1" is one of the keys in the damaged stores, so its absence shows a new store and
        // not a partly rescued one.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("fresh", 1);
        // Closes the store so that the read below comes from the file through a new connection.
        store.reset();
        EXPECT_EQ(Preferences(file).GetInt("fresh"), 1);
    }
}

// Stores the fuzz target once found unopenable, kept so that they always open again.
TEST_F(PreferencesTest, FuzzFindingsAreMovedAsideAndAFreshStoreWorks) {
    const fs::path fixtures = fs::path(HB_TEST_DATA_DIR) / "fuzz" / "preferences";
    ASSERT_TRUE(fs::is_directory(fixtures));
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        SCOPED_TRACE(entry.path().filename().string());
        Preferences::ResetCurrent();
        // The folder is named after the fixture without its extension. Two fixtures that differ
        // only in extension would share a folder, and the count of one moved file below would
        // fail.
        const fs::path dir = engine::DataDir() / entry.path().stem();
        fs::create_directories(dir);
        const fs::path file = dir / "preferences.db";
        const std::string original = ReadBytes(entry.path());
        WriteBytes(file, original);
        testing::internal::CaptureStderr();
        try {
            Preferences store(file);
            store.Batch([&] { store.SetInt("Silver", 5); });
            EXPECT_EQ(store.GetInt("Silver"), 5);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the store did not come up: " << e.what();
        }
        // The text is not needed, but the capture must end here: GoogleTest allows one stderr
        // capture at a time, and the next pass starts another.
        testing::internal::GetCapturedStderr();
        const std::vector<fs::path> aside = FilesContaining(dir, ".corrupt-");
        // Only the database was planted, without a log, so exactly one file may have been moved.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
    }
}

TEST_F(PreferencesTest, SecondDamagedStoreDoesNotOverwriteTheFirstOneMovedAside) {
    const fs::path file = StoreFile();
    for (const char* bytes : {"first garbage", "second garbage"}) {
        // On the second pass this replaces the fresh store that the first pass left at the same
        // path. That store was closed when its loop pass ended.
        WriteBytes(file, bytes);
        testing::internal::CaptureStderr();
        Preferences store(file);
        testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> kept;
    for (const fs::path& p : FilesContaining(engine::DataDir(), ".corrupt-"))
        kept.push_back(ReadBytes(p));
    // The two opens follow each other closely and file names need not sort by age, so the contents
    // are sorted before comparing. Both texts must be there, which needs two distinct names.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PreferencesTest, FailuresThatAreNotDamageThrowAndMoveNothing) {
    const fs::path dir = engine::DataDir();
    fs::create_directories(dir / "a folder.db");
    // A missing parent folder and a folder in the file's place. Neither is a damaged database, so
    // the store must report the path and leave the disk as it is.
    const fs::path cases[] = {dir / "no such folder" / "preferences.db", dir / "a folder.db"};
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        try {
            Preferences store(file);
            ADD_FAILURE() << "opened a store that cannot exist";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
        }
        EXPECT_TRUE(FilesContaining(dir, ".corrupt-").empty());
    }
    EXPECT_TRUE(fs::is_directory(dir / "a folder.db"));
}

class DataDirTest : public testing::Test {
protected:
    void SetUp() override {
        for (auto& [name, saved] : _saved) {
            const char* value = std::getenv(name);
            // An unset variable stays nullopt, which lets TearDown tell it from one that was set
            // to an empty string.
            if (value != nullptr) saved = value;
        }
        // The process id keeps test processes running side by side apart; the removal below clears
        // what an earlier process with the same id may have left.
        _base = fs::temp_directory_path() / ("hivebreak-datadir-" + std::to_string(getpid()));
        fs::remove_all(_base);
        fs::create_directories(_base);
        // An empty path drops any chosen folder, so DataDir() goes back to the environment.
        engine::SetDataDir({});
    }
    void TearDown() override {
        for (auto& [name, saved] : _saved) {
            if (saved)
                setenv(name, saved->c_str(), 1);
            else
                unsetenv(name);
        }
        engine::SetDataDir({});
        fs::remove_all(_base);
    }
    // No value unsets the variable, while an empty string sets it to empty. The XDG cases need
    // both.
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // The order counts: the in-memory test restores HOME from index 0 and XDG_DATA_HOME from index
    // 1.
    std::pair<const char*, std::optional<std::string>> _saved[2] = {{"HOME", {}},
                                                                    {"XDG_DATA_HOME", {}}};
    fs::path _base;
};

// Only the absolute path is followed. An empty, relative or unset XDG_DATA_HOME leads to
// .local/share under HOME.
TEST_F(DataDirTest, DefaultFolderFollowsXdgDataHomeOnlyWhenItIsAbsolute) {
    const std::string home = (_base / "home").string();
    const fs::path fromHome = _base / "home" / ".local" / "share" / "hivebreak";
    const struct {
        std::optional<std::string> xdg;
        fs::path expected;
    } cases[] = {
        {(_base / "xdg").string(), _base / "xdg" / "hivebreak"},
        {std::string(), fromHome},
        {std::string("relative/data"), fromHome},
        {std::nullopt, fromHome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>"));
        SetEnv("HOME", home);
        SetEnv("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::DataDir(), c.expected);
        // Asking for the folder also creates it, with its missing parents.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }

    // A folder set in code wins over the environment, which still holds the last case's values.
    engine::SetDataDir(_base / "chosen");
    EXPECT_EQ(engine::DataDir(), _base / "chosen");
}

TEST_F(DataDirTest, FolderThatCannotBeCreatedIsNamedInTheError) {
    WriteBytes(_base / "plain file", "x");
    const fs::path wanted = _base / "plain file" / "hivebreak";
    // The path is absolute, so it passes the XDG rule and the failure comes from creating a folder
    // below a plain file.
    SetEnv("XDG_DATA_HOME", (_base / "plain file").string());
    try {
        engine::DataDir();
        ADD_FAILURE() << "created a folder inside a file";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(wanted.string()));
    }

    SetEnv("XDG_DATA_HOME", std::nullopt);
    SetEnv("HOME", std::nullopt);
    EXPECT_THROW(engine::DataDir(), std::runtime_error);
}

}  // namespace

namespace {

TEST_F(PreferencesTest, AfterCommitWaitsForTheOuterCommitAndIsDroppedWithAnUndoneBatch) {
    Preferences& store = Preferences::Current();
    std::vector<std::string> done;
    // With no batch open there is nothing to wait for, so the callback runs at once.
    store.AfterCommit([&] { done.push_back("alone"); });
    EXPECT_EQ(done, std::vector<std::string>{"alone"});
    done.clear();

    store.Batch([&] {
        store.Batch([&] {
            store.SetInt("inner", 1);
            // The callback opens a second connection, which sees committed data only. "seen"
            // therefore proves that the outer commit was finished before the callback ran.
            store.AfterCommit([&] {
                // Committed: another connection sees it.
                done.push_back(Preferences(store.file()).GetInt("inner") == 1 ? "seen" : "unseen");
            });
        });
        EXPECT_TRUE(done.empty()) << "ran before the outer commit";
        store.SetInt("outer", 1);
    });
    EXPECT_EQ(done, std::vector<std::string>{"seen"});

    done.clear();
    EXPECT_THROW(store.Batch([&] {
        store.Batch([&] { store.AfterCommit([&] { done.push_back("undone outer"); }); });
        throw std::runtime_error("the save fails");
    }),
                 std::runtime_error);
    // Only the failed inner batch loses its callback. The final list also shows that "undone
    // outer" was discarded for good and not left waiting for the next commit.
    store.Batch([&] {
        try {
            store.Batch([&] {
                store.AfterCommit([&] { done.push_back("undone inner"); });
                throw std::runtime_error("the inner part fails");
            });
        } catch (const std::runtime_error&) {
        }
        store.AfterCommit([&] { done.push_back("kept"); });
    });
    EXPECT_EQ(done, std::vector<std::string>{"kept"});
}

// Ways the store cannot be opened at all; the game must play on regardless.
struct UnopenableCase {
    const char* name;
    // Gets an existing, empty folder and changes the data folder or the environment so that
    // opening the current store fails.
    void (*arrange)(const fs::path& base);
};

const UnopenableCase UnopenableCases[] = {
    {"a folder where the store should be",
     [](const fs::path& base) {
         fs::create_directories(base / "preferences.db");
         engine::SetDataDir(base);
     }},
    {"a file where the data folder should be",
     [](const fs::path& base) {
         WriteBytes(base / "file", "x");
         engine::SetDataDir(base / "file");
     }},
    {"no home folder",
     [](const fs::path&) {
         engine::SetDataDir({});
         unsetenv("HOME");
         unsetenv("XDG_DATA_HOME");
     }},
};

TEST_F(DataDirTest, AStoreThatCannotBeOpenedPlaysInMemoryAndSaysWhyOnce) {
    for (const UnopenableCase& c : UnopenableCases) {
        SCOPED_TRACE(c.name);
        const fs::path base = _base / "case";
        fs::remove_all(base);
        fs::create_directories(base);
        c.arrange(base);
        // Comes after arrange, so that the next Current() opens a store under the new conditions
        // and does not return the earlier one.
        Preferences::ResetCurrent();

        testing::internal::CaptureStderr();
        Preferences& store = Preferences::Current();
        // A second request while stderr is still captured; it must neither try again aloud nor
        // repeat the message.
        Preferences::Current();
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store.inMemory());
        ASSERT_TRUE(Preferences::CurrentProblem().has_value());
        EXPECT_FALSE(Preferences::CurrentProblem()->empty());
        EXPECT_THAT(log, HasSubstr("Progress will not be kept"));
        // First and last position agree when the text occurs once. They would also agree if it
        // were absent, which the check above rules out.
        EXPECT_EQ(log.find("Progress will not be kept"), log.rfind("Progress will not be kept"))
            << "said more than once";
        store.Batch([&] { store.SetInt("Silver", 12); });
        EXPECT_EQ(store.GetInt("Silver"), 12);
        Preferences::ResetCurrent();
        EXPECT_FALSE(Preferences::CurrentProblem().has_value());
        // The last case unsets both variables, so each pass puts them back before the next begins.
        SetEnv("HOME", _saved[0].second);
        SetEnv("XDG_DATA_HOME", _saved[1].second);
        engine::SetDataDir({});
    }
    EXPECT_TRUE(fs::is_directory(_base / "case"));
}

TEST_F(DataDirTest, DataDirProblemNamesWhyAFolderCannotServe) {
    WriteBytes(_base / "file", "x");
    EXPECT_THAT(engine::DataDirProblem(_base / "file").value_or(""), HasSubstr("not a folder"));
    EXPECT_THAT(engine::DataDirProblem(_base / "file" / "below").value_or(""),
                HasSubstr("cannot create"));
    // value_or turns "no problem" into an empty text, so a missing problem fails the match and
    // does not throw.
    EXPECT_THAT(engine::DataDirProblem("").value_or(""), HasSubstr("empty"));
    // The check creates the folder to find out whether it can serve, so no problem also means that
    // the folder now exists.
    EXPECT_FALSE(engine::DataDirProblem(_base / "new" / "folder").has_value());
    EXPECT_TRUE(fs::is_directory(_base / "new" / "folder"));
}

}  // namespace
