// The autoplay mode run as a process: its usage errors, a load error, and a run whose time
// runs out, each with its exit status and the outcome as the last line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Trace.h"

namespace {

struct Result {
    int status;
    std::string output;  // stdout and stderr together
};

Result RunProgram(const std::string& args) {
    std::string cmd = std::string(HB_BINARY_PATH) + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::filesystem::path TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("hivebreak-autoplay-" + name);
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

std::string LastLine(const std::string& output) {
    std::size_t end = output.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    std::size_t start = output.rfind('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

TEST(AutoplayProgram, UsageErrorsExitTwo) {
    auto data = TempDir("usage").string();
    for (std::string args :
         {"--autoplay --scene 2", "--headless --autoplay --max-seconds 0",
          "--headless --autoplay --max-seconds -5", "--headless --autoplay --scene 99"}) {
        Result r = RunProgram(args + " --data-dir " + data);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_EQ(r.output.find("\noutcome: "), std::string::npos) << args << "\n" << r.output;
    }
}

TEST(AutoplayProgram, SceneThatCannotLoadExitsOne) {
    auto content = TempDir("bad-content");
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes.json")
        << R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}]})";
    std::ofstream(content / "scenes/bad.json")
        << R"({"name": "Bad", "objects": [{"id": "x", "components": [{"type": "NoSuchThing"}]}]})";
    Result r = RunProgram("--headless --autoplay --scene 0 --content " + content.string() +
                          " --data-dir " + TempDir("bad-data").string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output.find("\noutcome: "), std::string::npos) << r.output;
}

// The practice scene has standing targets and no finish: the bot clears what it can and the
// level never ends, so the budget runs out.
TEST(AutoplayProgram, LevelThatNeverEndsTimesOutWithStatusFour) {
    auto dir = TempDir("timeout");
    auto trace = dir / "run.jsonl";
    Result r = RunProgram("--headless --autoplay --scene 2 --seed 3 --max-seconds 8 --trace " +
                          trace.string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_EQ(LastLine(r.output), "outcome: Timeout") << r.output;
    EXPECT_NE(r.output.find("480 frames, 8.00 s game time"), std::string::npos) << r.output;
    // The bot did play: it walked the player to the targets and they were shot.
    int deaths = 0;
    for (const auto& record : engine::Trace::ReadFile(trace))
        if (record.Event() == "death") ++deaths;
    EXPECT_GE(deaths, 1);
}

}  // namespace
