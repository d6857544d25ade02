// The gameplay trace file: what a line holds, in what order, and when nothing is written.
#include "platform/services/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "TempDataDir.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

class TraceTest : public ::testing::Test {
protected:
    // The trace is shared by the whole process, so a test that stops early must not leave it open
    // for the next. This body runs before data is destroyed, so the file is closed first.
    ~TraceTest() override { Trace::Close(); }
    std::filesystem::path File() const { return data.Path() / "trace.jsonl"; }
    hbtest::TempDataDir data;
};

// Keeps the order of the fields, so comparing the result checks their order as well as their
// names.
std::vector<std::string> Keys(const TraceRecord& r) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : r.fields) keys.push_back(k);
    return keys;
}

TEST_F(TraceTest, LinesStartWithFrameTimeAndEventThenTheFieldsInTheGivenOrderAndTypes) {
    std::filesystem::create_directories(data.Path());
    World world;
    // Moves the clock off its start, so the frame and time in the first line are not merely
    // initial values.
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    Trace::Open(File());
    Trace::Write("damage", {{"who", "Cannibal"}, {"amount", 12.5f}, {"crit", false}, {"left", 3}});
    world.Step(1.0f / 60);
    Trace::Write("level_started");
    Trace::Close();

    auto lines = Trace::ReadFile(File());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"frame", "time", "event", "who", "amount",
                                                        "crit", "left"}));
    EXPECT_EQ(lines[0].Event(), "damage");
    // One more Step ran after this line was written, so the line holds one less than the present
    // count.
    EXPECT_EQ(*lines[0].Find("frame"), TraceValue(Time::frameCount() - 1));
    EXPECT_EQ(*lines[0].Find("who"), TraceValue("Cannibal"));
    // 12.5 is exact in binary, so the float written and the double read back compare equal.
    EXPECT_EQ(*lines[0].Find("amount"), TraceValue(12.5));
    EXPECT_EQ(*lines[0].Find("crit"), TraceValue(false));
    EXPECT_EQ(*lines[0].Find("left"), TraceValue(3));
    // get_if gives null when the value holds another type, which the assertion catches before
    // either pointer is used.
    const double* t0 = std::get_if<double>(&lines[0].Find("time")->value());
    const double* t1 = std::get_if<double>(&lines[1].Find("time")->value());
    ASSERT_TRUE(t0 && t1) << "game time is a number of seconds";
    EXPECT_NEAR(*t1 - *t0, 1.0 / 60, 1e-6);
    EXPECT_EQ(Keys(lines[1]), (std::vector<std::string>{"frame", "time", "event"}));
}

TEST_F(TraceTest, NothingIsWrittenWhileClosedAndOpeningStartsAFreshFile) {
    std::filesystem::create_directories(data.Path());
    Trace::Write("before");  // not open: nothing anywhere, no failure
    EXPECT_FALSE(Trace::IsOpen());
    Trace::Open(File());
    Trace::Write("first");
    // Opening the same path again empties it, so "first" is gone and only "second" remains.
    Trace::Open(File());
    Trace::Write("second");
    Trace::Close();
    Trace::Write("after");
    auto lines = Trace::ReadFile(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Event(), "second");
}

TEST_F(TraceTest, EachLineIsOnDiskAsSoonAsItIsWritten) {
    std::filesystem::create_directories(data.Path());
    Trace::Open(File());
    Trace::Write("save", {{"ID00000001", 2}});
    // Still open: a crash now would keep the line.
    std::ifstream in(File());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // rfind from position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
    // The brace right after the 2 shows that the integer is written without a decimal part and
    // ends the line.
    EXPECT_NE(line.find("\"ID00000001\":2}"), std::string::npos) << line;
}

TEST_F(TraceTest, AnUncreatableFileIsRefusedByNameAndANonFiniteNumberStaysReadable) {
    try {
        // The data folder's "missing" subfolder was never made, and Open does not create it. A
        // failed Open must leave the trace closed.
        Trace::Open(data.Path() / "missing" / "trace.jsonl");
        FAIL() << "opened a file in a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing/trace.jsonl"), std::string::npos);
    }
    EXPECT_FALSE(Trace::IsOpen());

    std::filesystem::create_directories(data.Path());
    Trace::Open(File());
    // JSON has no literal for NaN, so this checks that the writer and reader agree on a form that
    // comes back as a number.
    Trace::Write("damage", {{"amount", std::nanf("")}});
    Trace::Close();
    auto lines = Trace::ReadFile(File());
    ASSERT_EQ(lines.size(), 1u);
    const double* amount = std::get_if<double>(&lines[0].Find("amount")->value());
    ASSERT_NE(amount, nullptr);
    // NaN is unequal even to itself, so only isnan can check it.
    EXPECT_TRUE(std::isnan(*amount));
}

}  // namespace
}  // namespace engine
