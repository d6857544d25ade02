// The analytics client's log and the local social SDK that shares it.
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TempDataDir.h"
#include "platform/data/DataPaths.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/services/SocialSdk.h"

namespace engine {
namespace {

// Returns the raw text, line ends included, so tests can check the format itself and not only what
// ReadLog makes of it.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// SocialSdk keeps static state, so it is reset on both sides of a test. The member is built before
// the constructor's body and destroyed after the destructor's, so both resets run while the
// temporary data folder is in place.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { SocialSdk::ResetForTests(); }
    ~AnalyticsTest() override { SocialSdk::ResetForTests(); }
    hbtest::TempDataDir data;
};

TEST_F(AnalyticsTest, EachReportIsOneLineWithParamsInInsertionOrderAndIntegersAsNumbers) {
    // Taken before the first report, as a lower bound for its time stamp.
    std::int64_t before = Analytics::NowMilliseconds();
    ASSERT_TRUE(Analytics::Report("Level_Started", {{"zeta", 3}, {"alpha", "L3"}, {"mid", -7}}));
    // The quotes and the line break in this value must be escaped, or the report would spread over
    // two lines and break the count below.
    ASSERT_TRUE(Analytics::Report("Shop_Visited", {{"state", "Visited \"now\"\n"}}));

    std::string text = ReadText(data.Path() / "analytics.jsonl");
    // Two whole lines; unsorted keys stay as given, numbers are not quoted.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    // The two closing braces end the params and the line, so a plain report has no field after its
    // params.
    EXPECT_NE(text.find(R"("event":"Level_Started","params":{"zeta":3,"alpha":"L3","mid":-7}})"),
              std::string::npos)
        << text;
    // Searching backwards from position 0 can only match at the start, so this tests that the text
    // begins with the time.
    EXPECT_EQ(text.rfind("{\"time\":", 0), 0u) << text;

    auto log = Analytics::ReadLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].event, "Level_Started");
    EXPECT_EQ(log[0].source, "");
    EXPECT_GE(log[0].time, before);
    EXPECT_EQ(log[0].params, (AnalyticsParams{{"zeta", 3}, {"alpha", "L3"}, {"mid", -7}}));
    EXPECT_EQ(log[1].params, (AnalyticsParams{{"state", "Visited \"now\"\n"}}));
}

TEST_F(AnalyticsTest, TheLogFollowsTheDataFolderAndAMissingLogReadsAsEmpty) {
    EXPECT_TRUE(Analytics::ReadLog().empty());
    Analytics::Report("A", {});
    // Constructing a second folder makes it the current one, so event A stays behind in the first
    // log and the next read finds nothing.
    hbtest::TempDataDir other;
    EXPECT_TRUE(Analytics::ReadLog().empty());
    Analytics::Report("B", {});
    ASSERT_EQ(Analytics::ReadLog().size(), 1u);
    EXPECT_EQ(Analytics::ReadLog()[0].event, "B");
    EXPECT_EQ(Analytics::LogFile(), other.Path() / "analytics.jsonl");
}

TEST_F(AnalyticsTest, AnUnusableDataFolderLosesTheEventButNeverThrows) {
    std::filesystem::create_directories(data.Path());
    std::ofstream(data.Path() / "file") << "x";
    // A path below a regular file can never become a folder, so the log cannot be written there.
    SetDataDir(data.Path() / "file" / "below");
    Log::SetQuiet(true);
    EXPECT_FALSE(Analytics::Report("Level_Started", {{"level_number", 1}}));
    Log::SetQuiet(false);
}

TEST_F(AnalyticsTest, ReadingABrokenLineNamesTheFileAndLine) {
    Analytics::Report("A", {{"k", 1}});
    std::ofstream(Analytics::LogFile(), std::ios::app) << R"({"time": 1, "event": "B", "par)"
                                                       << "\n";
    try {
        Analytics::ReadLog();
        FAIL() << "a half line was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("analytics.jsonl:2:"), std::string::npos) << e.what();
    }
}

TEST_F(AnalyticsTest, SocialInitCompletesOnTheNextFrameAndOnlyTheLatestCallbackIsCalled) {
    World world;
    int first = 0, second = 0;
    SocialSdk::Init([&] { ++first; }, nullptr);
    // Replaces the callback of the call above, which is still waiting for a frame.
    SocialSdk::Init([&] { ++second; }, nullptr);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(second, 0);
    world.Step(1.0f / 60);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    // A further step shows that the callback comes once and not on each frame.
    world.Step(1.0f / 60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AnalyticsTest, SocialInitStartedInAWorldThatEndedCompletesInTheNextWorld) {
    int calls = 0;
    {
        // This world ends before a step could finish the initialisation, which must not stop the
        // next Init from completing.
        World gone;
        SocialSdk::Init([&] { ++calls; }, nullptr);
    }
    World world;
    SocialSdk::Init([&] { ++calls; }, nullptr);
    world.Step(1.0f / 60);
    // Both callbacks raise the same counter, so 1 means that the abandoned one did not run as
    // well.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
}

TEST_F(AnalyticsTest, SocialInitFailsWhenNothingCanBeRecordedAndStillCallsBack) {
    std::filesystem::create_directories(data.Path());
    std::ofstream(data.Path() / "file") << "x";
    SetDataDir(data.Path() / "file" / "below");
    bool called = false;
    Log::SetQuiet(true);
    SocialSdk::Init([&] { called = true; }, nullptr);  // no world: completes at once
    Log::SetQuiet(false);
    // The callback reports that the attempt is over, not that it worked; the caller has to ask
    // IsInitialized.
    EXPECT_TRUE(called);
    EXPECT_FALSE(SocialSdk::IsInitialized());
}

TEST_F(AnalyticsTest, SocialAppEventsShareTheLogMarkedAsSocial) {
    SocialSdk::LogAppEvent("Lose Level", std::nullopt, {{"Lose", "3"}});
    SocialSdk::LogAppEvent("Bought", 2.5, {});
    auto log = Analytics::ReadLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].source, "social");
    EXPECT_EQ(log[0].event, "Lose Level");
    EXPECT_FALSE(log[0].valueToSum.has_value());
    // The value was given as text, so it comes back as "3" and not as a number.
    EXPECT_EQ(log[0].params, (AnalyticsParams{{"Lose", "3"}}));
    EXPECT_EQ(log[1].valueToSum, 2.5);
    // First and last occurrence coincide, so the field is written for the event with a value and
    // left out of the other.
    EXPECT_EQ(ReadText(Analytics::LogFile()).find("value_to_sum"),
              ReadText(Analytics::LogFile()).rfind("value_to_sum"));
}

TEST_F(AnalyticsTest, ActivationNeedsInitialisationAndHideGameReachesTheCallback) {
    std::vector<bool> shown;
    Log::SetQuiet(true);
    // Comes before Init, so it is not counted and causes only the log output silenced here.
    SocialSdk::ActivateApp();
    Log::SetQuiet(false);
    EXPECT_EQ(SocialSdk::ActivationCount(), 0);
    // With no world to wait for, Init completes within the call, so activation can follow
    // directly. The completion callback may be null.
    SocialSdk::Init(nullptr, [&](bool s) { shown.push_back(s); });
    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::ActivationCount(), 1);
    SocialSdk::SetGameShown(false);
    SocialSdk::SetGameShown(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
