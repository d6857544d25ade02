// The shipped program, run as a process: modes, exit statuses and the summary line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRun.h"
#include "platform/services/Trace.h"

namespace {

using Result = hbtest::ProgramResult;
using hbtest::RunProgram;

// The prefix keeps these directories apart from those of other test programs that pick the same
// short name.
std::filesystem::path TempDir(const std::string& name) {
    return hbtest::FreshTempDir("program-" + name);
}

// Covers an unknown option, a value out of range, two modes at once and a scene that does not
// exist. All must end in status 2, but the full usage text is asked for only after the unknown
// option.
TEST(Program, UsageErrorsPrintTheUsageAndExitTwo) {
    for (const char* args :
         {"--bogus", "--headless --frames -3", "--headless --validate", "--headless --scene 99"}) {
        Result r = RunProgram(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("hivebreak"), std::string::npos) << args;
    }
    EXPECT_NE(RunProgram("--bogus").output.find("Usage:"), std::string::npos);
}

TEST(Program, HeadlessRunPrintsOneSummaryAndTheSameSeedGivesTheSameState) {
    auto data = TempDir("headless");
    // All three runs share this data directory and differ at most in the seed, so a difference in
    // output can only come from the seed.
    std::string args = "--headless --scene 0 --frames 120 --seed 5 --data-dir " + data.string();
    Result a = RunProgram(args);
    Result b = RunProgram(args);
    ASSERT_EQ(a.status, 0) << a.output;
    // 120 frames at 60 steps a second make the 2.00 s.
    EXPECT_NE(a.output.find("scene 0 'Start': 120 frames, 2.00 s game time"), std::string::npos)
        << a.output;
    // The whole output is compared, so anything that varies between runs, such as a wall-clock
    // time, would break this test if it were printed.
    EXPECT_EQ(a.output, b.output);
    EXPECT_NE(
        RunProgram("--headless --scene 0 --frames 120 --seed 6 --data-dir " + data.string()).output,
        a.output);
}

TEST(Program, ValidateAcceptsTheShippedDataAndNamesFileObjectAndFieldOfBadData) {
    Result ok = RunProgram("--validate");
    EXPECT_EQ(ok.status, 0) << ok.output;

    auto content = TempDir("content");
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes.json")
        << R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}]})";
    // The object and the field are well formed; only the value is wrong, text where a level index
    // belongs. The message must therefore lead from the file through the object to the field.
    std::ofstream(content / "scenes/bad.json") << R"({"name": "Bad", "objects": [
        {"id": "lm", "name": "Manager", "components": [
            {"type": "LevelManager", "fields": {"_nextLevelIndex": "two"}}]}]})";
    Result bad = RunProgram("--validate --content " + content.string());
    // Bad content gives status 1, which keeps it apart from the 2 of a wrong command line.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("scenes/bad.json"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("'Manager'"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("_nextLevelIndex"), std::string::npos) << bad.output;

    // A headless run refuses the same scene with a load error.
    Result run = RunProgram("--headless --frames 1 --content " + content.string() + " --data-dir " +
                            TempDir("bad-run").string());
    EXPECT_EQ(run.status, 1) << run.output;
}

TEST(Program, TraceOptionCreatesTheFileAndAnUnwritableOneIsAUsageError) {
    auto dir = TempDir("trace");
    auto trace = dir / "run.jsonl";
    // This line is not JSON. If the program appended to the file instead of replacing it, the
    // reading below would throw on it.
    std::ofstream(trace) << "left from an earlier run\n";
    Result r = RunProgram("--headless --frames 10 --trace " + trace.string() + " --data-dir " +
                          dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(trace));
    EXPECT_NO_THROW(engine::Trace::ReadFile(trace)) << "every line is a JSON object";

    // The directory "no" is never created, so the trace file cannot be opened. The path has to
    // appear in the message, and the status is that of a usage error.
    Result bad = RunProgram("--headless --frames 10 --trace " + (dir / "no" / "t.jsonl").string() +
                            " --data-dir " + dir.string());
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("no/t.jsonl"), std::string::npos) << bad.output;
}

TEST(Program, KnowsTheUiComponentsThatOnlySceneFilesName) {
    // Nothing in the program's code names most of these; the scene alone must be enough.
    auto content = TempDir("ui-content");
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes.json")
        << R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})";
    // The "@" values refer to objects by id. The button points at itself and at "label", which is
    // declared after it, so references must also resolve forwards. The fields mix numbers, arrays,
    // text, a named alignment and a list of click calls, so that each kind of value is read at
    // least once.
    std::ofstream(content / "scenes/menu.json") << R"({"name": "Menu", "objects": [
        {"id": "events", "components": [{"type": "EventSystem"}]},
        {"id": "canvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 2}},
                                        {"type": "GraphicRaycaster"}],
         "children": [
           {"id": "start", "components": [
              {"type": "UiRect", "fields": {"anchorMin": [0.5, 0], "sizeDelta": [300, 80]}},
              {"type": "Image", "fields": {"sprite": "bar.png", "fillAmount": 0.5}},
              {"type": "Button", "fields": {"targetGraphic": "@start", "OnClick": [
                  {"target": "@label", "method": "SetText", "arg": "Loading"}]}}]},
           {"id": "label", "components": [
              {"type": "Text", "fields": {"text": "Start", "alignment": "MiddleCenter"}}]},
           {"id": "name", "components": [
              {"type": "InputField", "fields": {"textComponent": "@label", "placeholder": "@label",
                                                "characterLimit": 12}}]}]}]})";
    Result r = RunProgram("--validate --content " + content.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace

namespace {

// Every value the program cannot honour is a usage error that names the option.
TEST(Program, RefusesEveryValueItCannotHonourNamingTheOption) {
    auto data = TempDir("refusals");
    // A plain file where a directory is wanted: the last two cases use it as the data directory
    // itself and as the parent of one. Its name contains a space, so those cases need their quotes
    // to stay one argument.
    std::ofstream(data / "a file") << "x";
    // Several of these get past a simple parse: "nan" and "inf" are accepted by the standard
    // number readers, 1e-9 is positive but still refused, and -1 could wrap round to a huge
    // unsigned seed. The twenty nines exceed 64 bits, and the frame count exceeds 32. A pair of
    // quotes with nothing between them passes an empty argument.
    const std::pair<std::string, const char*> cases[] = {
        {"--speed 0", "--speed"},
        {"--speed nan", "--speed"},
        {"--speed -1", "--speed"},
        {"--speed 1e-9", "--speed"},
        {"--speed inf", "--speed"},
        {"--seed -1", "--seed"},
        {"--seed abc", "--seed"},
        {"--seed ''", "--seed"},
        {"--seed 99999999999999999999", "--seed"},
        {"--frames 99999999999", "--frames"},
        {"--max-seconds nan", "--max-seconds"},
        {"--max-seconds 0", "--max-seconds"},
        {"--max-wall-seconds -5", "--max-wall-seconds"},
        {"--trace ''", "--trace"},
        {"--data-dir ''", "--data-dir"},
        {"--content ''", "--content"},
        {"--follow ''", "--follow"},
        {"--data-dir '" + (data / "a file").string() + "'", "--data-dir"},
        {"--data-dir '" + (data / "a file" / "below").string() + "'", "--data-dir"},
    };
    for (const auto& [option, name] : cases) {
        // The rest of the command is a valid run of a single frame, so status 2 can be put down to
        // the option under test.
        Result r = RunProgram("--headless --scene 0 --frames 1 " + option);
        EXPECT_EQ(r.status, 2) << option << "\n" << r.output;
        // The program's name directly before the option ties the match to the error message; the
        // option's name alone might also be found in a usage text.
        EXPECT_NE(r.output.find(std::string("hivebreak: ") + name), std::string::npos)
            << option << "\n"
            << r.output;
    }
    // Run apart from the table because a screenshot is a mode of its own and the loop puts
    // --headless in front of every case.
    Result shot = RunProgram("--screenshot '' --scene 0 --frames 1");
    EXPECT_EQ(shot.status, 2) << shot.output;
    EXPECT_NE(shot.output.find("--screenshot"), std::string::npos) << shot.output;
}

TEST(Program, AStoreThatCannotBeOpenedStillPlaysAndSaysSoOnce) {
    auto data = TempDir("unopenable");
    // A directory stands where the store's file should be, so opening it fails whatever rights the
    // user has; removing permissions would not stop root.
    std::filesystem::create_directories(data / "preferences.db");
    Result r = RunProgram("--headless --scene 0 --frames 30 --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string said = "Progress will not be kept";
    ASSERT_NE(r.output.find(said), std::string::npos) << r.output;
    // The first and the last match are the same place, so the message appears once. The assertion
    // before it is needed, since two failed searches would also compare equal.
    EXPECT_EQ(r.output.find(said), r.output.rfind(said)) << r.output;
    EXPECT_NE(r.output.find("scene 0 'Start': 30 frames"), std::string::npos) << r.output;
}

// At a speed of 0.01 the level moves on very slowly, so the one second of real time runs out
// first. Status 4 tells this ending from success, bad content and a usage error, which are 0, 1
// and 2 in the tests above.
TEST(Program, AHeadlessRunEndsAtItsWallClockBoundWhateverTheTimeScale) {
    auto data = TempDir("wallclock");
    Result r = RunProgram(
        "--headless --autoplay --scene 1 --speed 0.01 --max-wall-seconds 1 "
        "--data-dir " +
        data.string());
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_NE(r.output.find("outcome: Timeout"), std::string::npos) << r.output;
}

}  // namespace
