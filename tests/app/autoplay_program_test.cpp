// The autoplay mode run as a process: the bot wins the shipped levels, loses a level it cannot
// survive, runs out of time in one that never ends, and the usage and load errors; each with
// its exit status and the outcome as the last line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "platform/data/SceneData.h"
#include "platform/services/Trace.h"

namespace {

using Result = hbtest::ProgramResult;
using hbtest::RunProgram;

std::filesystem::path TempDir(const std::string& name) {
    return hbtest::FreshTempDir("autoplay-" + name);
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
         {"--autoplay --scene 4", "--headless --autoplay --max-seconds 0",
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
    Result r = RunProgram("--headless --autoplay --scene 4 --seed 3 --max-seconds 8 --trace " +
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

std::optional<int> SceneIndex(const std::string& name) {
    auto list = engine::LoadBuildList(std::filesystem::path(HB_SOURCE_DATA_DIR) / "scenes.json");
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped data with the build list replaced by one test scene from tests/data/bot.
std::filesystem::path ContentWithOnly(const std::string& sceneName, const std::string& file) {
    auto content = TempDir(sceneName + "-content");
    std::filesystem::copy(HB_SOURCE_DATA_DIR, content, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::path(HB_TEST_DATA_DIR) / "bot" / file,
                               content / "scenes" / file);
    std::ofstream(content / "scenes.json") << R"({"scenes": [{"name": ")" << sceneName
                                           << R"(", "file": "scenes/)" << file << R"("}]})";
    return content;
}

// The bot plays the level for seeds 1 to 5, each within ten minutes of game time, and wins
// every time; returns the traces of the runs.
std::vector<std::vector<engine::TraceRecord>> ExpectBotWinsSeedsOneToFive(const char* level) {
    std::vector<std::vector<engine::TraceRecord>> traces;
    std::optional<int> index = SceneIndex(level);
    EXPECT_TRUE(index) << level << " is not in the build list";
    if (!index) return traces;
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(std::string(level) + ", seed " + std::to_string(seed));
        auto dir = TempDir(std::string(level) + "-" + std::to_string(seed));
        auto trace = dir / "run.jsonl";
        Result r = RunProgram("--headless --autoplay --scene " + std::to_string(*index) +
                              " --seed " + std::to_string(seed) + " --max-seconds 600 --trace " +
                              trace.string() + " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(LastLine(r.output), "outcome: Victory") << r.output;
        traces.push_back(engine::Trace::ReadFile(trace));
        int started = 0, won = 0;
        for (const auto& record : traces.back()) {
            if (record.Event() == "level_started") ++started;
            const engine::TraceValue* result = record.Find("result");
            if (record.Event() == "level_finished" && result &&
                *result == engine::TraceValue("Victory"))
                ++won;
        }
        EXPECT_EQ(started, 1);
        EXPECT_EQ(won, 1);
    }
    return traces;
}

bool Has(const std::vector<engine::TraceRecord>& trace, const char* event, const char* key,
         const char* value) {
    for (const auto& record : trace) {
        const engine::TraceValue* v = record.Find(key);
        if (record.Event() == event && v && *v == engine::TraceValue(value)) return true;
    }
    return false;
}

int AllyKills(const std::vector<engine::TraceRecord>& trace) {
    int kills = 0;
    for (const auto& record : trace) {
        const engine::TraceValue* by = record.Find("by");
        if (record.Event() == "death" && by &&
            (*by == engine::TraceValue("MeleeAlly") || *by == engine::TraceValue("RangerAlly")))
            ++kills;
    }
    return kills;
}

// The two allies fight beside the player in every level: across the five runs they kill.
TEST(AutoplayProgram, BotWinsBothLevelsForSeedsOneToFive) {
    for (const char* level : {"Level1", "Level2", "CrabNest"}) {
        int kills = 0;
        for (const auto& trace : ExpectBotWinsSeedsOneToFive(level)) kills += AllyKills(trace);
        EXPECT_GT(kills, 0) << level;
    }
}

TEST(AutoplayProgram, BotWinsTheGraveyardAndTheNestForSeedsOneToFive) {
    for (const char* level : {"Graveyard", "Nest"}) {
        int kills = 0;
        for (const auto& trace : ExpectBotWinsSeedsOneToFive(level)) kills += AllyKills(trace);
        EXPECT_GT(kills, 0) << level;
    }
}

// The nest is cleared of its packs and teens; the lair ends with the alpha dead, after it
// charged at least once.
TEST(AutoplayProgram, BotWinsTheRoachLevelsForSeedsOneToFive) {
    for (const auto& trace : ExpectBotWinsSeedsOneToFive("RoachNest")) {
        EXPECT_TRUE(Has(trace, "death", "who", "TeenRoach"));
        EXPECT_TRUE(Has(trace, "state", "to", "RoachAttack")) << "the packs fought back";
        EXPECT_TRUE(Has(trace, "state", "who", "RangerAlly")) << "the allies came along";
    }
    for (const auto& trace : ExpectBotWinsSeedsOneToFive("AlphaLair")) {
        EXPECT_TRUE(Has(trace, "death", "who", "AlphaRoach"));
        EXPECT_TRUE(Has(trace, "state", "to", "Ram"));
    }
}

// The five levels after CrabNest: the marsh's road and hollow, the hive's gate, trenches and
// heart, each with what makes it itself.
TEST(AutoplayProgram, BotWinsTheMarshAndHiveLevelsForSeedsOneToFive) {
    struct Signature {
        const char* level;
        const char* event;
        const char* key;
        const char* value;
    };
    for (const Signature& s : {Signature{"Marsh", "death", "who", "RisingCorpse"},
                               Signature{"Hollow", "death", "who", "Mom"},
                               Signature{"HiveGate", "death", "who", "HeadCrab"},
                               Signature{"BurningRun", "level_started", "task", "Running"},
                               Signature{"HiveHeart", "death", "who", "AlphaRoach"}})
        for (const auto& trace : ExpectBotWinsSeedsOneToFive(s.level))
            EXPECT_TRUE(Has(trace, s.event, s.key, s.value)) << s.level;
}

// The player walks across the finish on the way to the mother (the silver lying on it records
// when); the level is won only when the player comes back to it after she is dead.
TEST(AutoplayProgram, AClearingLevelIsNotWonAtTheFinishWhileAMotherLivesAndIsWonAfter) {
    auto content = ContentWithOnly("MotherBehindFinish", "mother_behind_finish.json");
    auto dir = TempDir("mother");
    Result r = RunProgram("--headless --autoplay --scene 0 --seed 1 --max-seconds 120 --content " +
                          content.string() + " --trace " + (dir / "run.jsonl").string() +
                          " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(LastLine(r.output), "outcome: Victory") << r.output;
    std::int64_t crossed = -1, motherDied = -1, won = -1;
    for (const auto& record : engine::Trace::ReadFile(dir / "run.jsonl")) {
        const engine::TraceValue* who = record.Find("who");
        const std::int64_t frame = std::get<std::int64_t>(record.Find("frame")->value());
        if (record.Event() == "pickup" && crossed < 0) crossed = frame;
        if (record.Event() == "death" && who && *who == engine::TraceValue("Mom"))
            motherDied = frame;
        if (record.Event() == "level_finished") {
            EXPECT_LT(won, 0) << "one end";
            won = frame;
        }
    }
    ASSERT_GE(crossed, 0) << "the player never reached the finish";
    ASSERT_GE(motherDied, 0);
    EXPECT_LT(crossed, motherDied) << "at the finish while she lived";
    EXPECT_GT(won, motherDied) << "won only after she died";
}

TEST(AutoplayProgram, OneSeedPlaysOneGame) {
    auto index = SceneIndex("Level1");
    ASSERT_TRUE(index);
    std::string runs[2], traces[2];
    for (int i = 0; i < 2; ++i) {
        auto dir = TempDir("repeat-" + std::to_string(i));
        Result r = RunProgram("--headless --autoplay --scene " + std::to_string(*index) +
                              " --seed 4 --trace " + (dir / "run.jsonl").string() + " --data-dir " +
                              dir.string());
        ASSERT_EQ(r.status, 0) << r.output;
        runs[i] = LastLine(r.output.substr(0, r.output.rfind("\noutcome:")));
        traces[i] = ReadAll(dir / "run.jsonl");
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_FALSE(traces[0].empty());
}

// Four cannibals round a player with one point of health: the level is lost, the level's
// reload ends the run, and the status says so.
TEST(AutoplayProgram, LostLevelEndsInDefeatWithStatusThree) {
    auto content = ContentWithOnly("Surrounded", "surrounded.json");
    auto dir = TempDir("defeat");
    Result r = RunProgram("--headless --autoplay --scene 0 --seed 2 --max-seconds 60 --content " +
                          content.string() + " --trace " + (dir / "run.jsonl").string() +
                          " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_EQ(LastLine(r.output), "outcome: Defeat") << r.output;
    bool playerDied = false;
    for (const auto& record : engine::Trace::ReadFile(dir / "run.jsonl")) {
        const engine::TraceValue* who = record.Find("who");
        if (record.Event() == "death" && who && *who == engine::TraceValue("Player"))
            playerDied = true;
    }
    EXPECT_TRUE(playerDied);
}

}  // namespace
