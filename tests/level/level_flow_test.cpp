// Whole attempts at a level: start, defeat and victory, with what they save, report and load.
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelFlowFixture.h"
#include "economy/Inventory.h"
#include "level/FinishTrigger.h"
#include "platform/services/Preferences.h"
#include "platform/services/Trace.h"

namespace game {
namespace {

using hbtest::SetField;
using Params = engine::AnalyticsParams;
using Task = LevelInfoManager::LevelTask;

class LevelFlowTest : public hbtest::LevelFlowFixture {};

// Silver goes from 7 to 12 during the attempt, and the defeat has to bring it back to 7 both in
// memory and in the store.
TEST_F(LevelFlowTest, ADefeatRestoresTheSavedInventoryReportsAndReplaysTheLevel) {
    auto& store = engine::Preferences::Current();
    store.SetInt("Silver", 7);
    // This key holds the current level index and ID00000004 the loop number. They are stored
    // before the level is built, because the manager reads them on creation.
    store.SetInt("ID00000001", 9);
    store.SetInt("ID00000004", 2);
    NewLevel(9);
    // The first argument is the successor's index. It is 1 here, but a defeat must not move the
    // player on to it.
    LevelManager* m = StandardLevel(1, Task::ClearingArea);
    Go();
    std::vector<bool> finished;
    m->OnLevelFinished.Subscribe([&](bool r) { finished.push_back(r); });
    // The half second keeps the reported time clear of a whole number, so the report's 3 shows
    // that it drops the fraction.
    Seconds(3.5f);
    ASSERT_TRUE(m->LevelStarted());
    Inventory::AddItem(ItemName::Silver, 5);

    playerStats->TakeDamage(1000);
    EXPECT_TRUE(m->LevelFinished());
    // A defeat raises the event at once, with no frame stepped in between.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(Inventory::GetItemCount(ItemName::Silver), 7);
    EXPECT_EQ(store.GetInt("ID00000001"), 9);  // nothing saved
    EXPECT_EQ(store.GetInt("Silver"), 7);

    auto events = AnalyticsEvents();
    // Asserted, since the entries are read by position below.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "Level_Started");
    EXPECT_EQ(events[0].params, (Params{{"level_number", 9},
                                        {"level_name", std::string("L9")},
                                        {"level_type", std::string("ClearingArea")}}));
    EXPECT_EQ(events[1].event, "Level_Finished");
    EXPECT_EQ(events[1].params, (Params{{"level_number", 9},
                                        {"level_name", std::string("L9")},
                                        {"level_type", std::string("ClearingArea")},
                                        {"level_loop", 2},
                                        {"result", std::string("Defeat")},
                                        {"time", 3}}));

    // The level is left four seconds after the defeat: still here at 3.9 s, gone at 4.1 s.
    Seconds(3.9f);
    EXPECT_EQ(SceneName(), "L9");
    Seconds(0.2f);
    EXPECT_EQ(SceneName(), "Start");
    // The level index still says this level, so the start scene sends the player back in.
    EXPECT_EQ(LevelManager::CurrentLevelIndex, 9);
}

// The successor, 1, lies before level 9, so this finish raises the loop from 2 to 3, while the
// report still carries 2.
TEST_F(LevelFlowTest, AVictorySavesProgressAndInventoryAndReportsTheLoopFromBefore) {
    // The trace file goes straight into this folder, so the folder is made before the trace is
    // opened.
    std::filesystem::create_directories(data.Path());
    engine::Trace::Open(data.Path() / "trace.jsonl");
    auto& store = engine::Preferences::Current();
    store.SetInt("Silver", 7);
    store.SetInt("ID00000001", 9);
    store.SetInt("ID00000004", 2);
    NewLevel(9);
    LevelManager* m = StandardLevel(1, Task::Running);
    FinishTrigger* finish = Object("Finish")->AddComponent<FinishTrigger>();
    finish->transform().SetPosition({0, 0, 30});
    Go();
    Seconds(2.5f);
    Inventory::AddItem(ItemName::Silver, 4);
    // Half a unit short of the finish at z = 30, near enough to set it off on the next frame.
    playerStats->transform().SetPosition({0, 0, 29.5f});
    Frames(1);

    EXPECT_TRUE(m->LevelFinished());
    EXPECT_EQ(LevelManager::CurrentLevelIndex, 1);
    EXPECT_EQ(m->LevelLoopNumber(), 3);
    // Drops the values held in memory, so the checks below see only what was really written.
    engine::Preferences::ResetCurrent();  // what a new process would read
    auto& reread = engine::Preferences::Current();
    EXPECT_EQ(reread.GetInt("ID00000001"), 1);
    EXPECT_EQ(reread.GetInt("ID00000004"), 3);
    // The 7 stored before plus the 4 picked up. The report's silver_count holds only the 4 gained
    // in this attempt.
    EXPECT_EQ(reread.GetInt("Silver"), 11);
    // The test never touches the rifle, so its count shows that the save covers the rest of the
    // inventory too.
    EXPECT_EQ(reread.GetInt("Rifle"), 1);

    // A death during the wait after a victory changes nothing.
    playerStats->TakeDamage(1000);
    // A second ending as a defeat would have put the silver back to its old count.
    EXPECT_EQ(Inventory::GetItemCount(ItemName::Silver), 11);

    auto events = AnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "Level_Started");
    EXPECT_EQ(events[0].params, (Params{{"level_number", 9},
                                        {"level_name", std::string("L9")},
                                        {"level_type", std::string("Running")}}));
    EXPECT_EQ(events[1].event, "Level_Finished");
    EXPECT_EQ(events[1].params, (Params{{"level_number", 9},
                                        {"level_name", std::string("L9")},
                                        {"level_type", std::string("Running")},
                                        {"level_loop", 2},
                                        {"result", std::string("Victory")},
                                        {"time", 2},
                                        {"silver_count", 4}}));
    // Closed before the file is read back below.
    engine::Trace::Close();

    // The save is one batch: the inventory line and the level line on the same frame.
    std::vector<std::string> names;
    std::vector<engine::TraceValue> frames;
    for (auto& r : engine::Trace::ReadFile(data.Path() / "trace.jsonl")) {
        // Combat records fall between the level's own, and how many there are does not matter
        // here.
        if (r.Event() == "damage" || r.Event() == "death") continue;
        names.push_back(r.Event());
        frames.push_back(*r.Find("frame"));
    }
    // The frame check reads positions 1 and 2, the two saves, so the order has to hold first.
    ASSERT_EQ(names, (std::vector<std::string>{"level_started", "save", "save", "level_finished"}));
    EXPECT_EQ(frames[1], frames[2]);
}

TEST_F(LevelFlowTest, AVictoryRaisesItsEventAfterTheTasksWaitAndLeavesFiveSecondsLater) {
    struct Case {
        Task task;
        float eventAfter;  // seconds after the finish
    };
    // Each task gets a level of its own, since an attempt can end only once.
    for (Case c : {Case{Task::Running, 0.0f}, Case{Task::ClearingArea, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.task));
        NewLevel(3);
        LevelManager* m = StandardLevel(4, c.task);
        Go();
        int victories = 0;
        m->OnLevelFinished.Subscribe([&](bool r) { victories += r ? 1 : 0; });
        Frames(2);
        m->FinishLevel();
        m->FinishLevel();  // a second call after the end is ignored
        // Even with no wait the event does not come from inside FinishLevel; it needs a later
        // frame.
        EXPECT_EQ(victories, 0);
        Seconds(c.eventAfter);
        Frames(1);
        EXPECT_EQ(victories, 1);
        // The five seconds run from the event and not from the finish. Counted from the finish,
        // the clearing level would be gone by now, as 1 + 4.9 is already past five.
        Seconds(4.9f);
        EXPECT_EQ(SceneName(), "L3");
        Seconds(0.2f);
        EXPECT_EQ(SceneName(), "Start");
        EXPECT_EQ(victories, 1);
        EXPECT_EQ(LevelManager::CurrentLevelIndex, 4);
    }
}

// Level 9 reports its loop even on a defeat, so the missing level_loop here comes from the level
// number. The time is 0 because two frames do not make a whole second.
TEST_F(LevelFlowTest, LevelNumbersOtherThanNineCarryNoLoopAndADefeatNoSilver) {
    NewLevel(3);
    StandardLevel(4, Task::ClearingArea);
    Go();
    Frames(2);
    playerStats->TakeDamage(1000);
    auto events = AnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].params, (Params{{"level_number", 3},
                                        {"level_name", std::string("L3")},
                                        {"level_type", std::string("ClearingArea")},
                                        {"result", std::string("Defeat")},
                                        {"time", 0}}));
}

// The successor, 4, lies after level 3, so the finish moves the index without raising the loop.
TEST_F(LevelFlowTest, AFinishWithoutTheLoopWrappingKeepsTheLoopNumber) {
    engine::Preferences::Current().SetInt("ID00000001", 3);
    NewLevel(3);
    LevelManager* m = StandardLevel(4, Task::Running);
    Go();
    Frames(1);
    m->FinishLevel();
    EXPECT_EQ(m->LevelLoopNumber(), 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Preferences::Current().GetInt("ID00000004", -1), 0);
    EXPECT_EQ(engine::Preferences::Current().GetInt("ID00000001"), 4);
}

}  // namespace
}  // namespace game
