// The store's durability across a process that dies without closing it. A test of its own
// because it forks: the browser build's test run has no processes to fork.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TempDataDir.h"
#include "platform/data/DataPaths.h"
#include "platform/services/Preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

fs::path StoreFile() {
    return engine::DataDir() / "preferences.db";
}

class PreferencesProcessTest : public testing::Test {
protected:
    hbtest::TempDataDir _data;
};

TEST_F(PreferencesProcessTest, WritesSurviveAProcessThatExitsWithoutClosingTheStore) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 0;
        try {
            Preferences& store = Preferences::Current();
            store.SetInt("single", 42);
            store.Batch([&] {
                store.SetInt("batchInt", 7);
                store.SetString("batchText", "kept");
            });
        } catch (...) {
            code = 1;
        }
        _exit(code);  // no destructors: the connection is never closed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The data sits only in the write-ahead log, which a clean close would have folded in.
    EXPECT_TRUE(fs::exists(fs::path(StoreFile()) += "-wal"));

    const Preferences& store = Preferences::Current();
    EXPECT_EQ(store.GetInt("single"), 42);
    EXPECT_EQ(store.GetInt("batchInt"), 7);
    EXPECT_EQ(store.GetString("batchText"), "kept");
}

}  // namespace
