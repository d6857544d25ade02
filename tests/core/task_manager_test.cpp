/*
 * Drives TaskManager with named tasks that have a life time and an optional method, and checks
 * which tasks are live, how long they have lived and which methods ran. The first tests change the
 * table between updates, where AddTask and RemoveTask take effect at once. The
 * TaskManagerFromMethods tests make the same calls from inside a running method, where both
 * changes wait for the next UpdateTasks. There the methods append letters to a shared string, so
 * one comparison proves both the number and the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TaskManager.h"

namespace game {
namespace {

// Binary fractions keep the summed times exact, so the expected counts are not float luck.
struct LifeCase {
    float lifeTime, dt;
    int calls;
};

// An update first drops a task whose time has reached its life, otherwise calls the method and
// then adds dt. With life 0.3 and dt 0.125 the method sees 0, 0.125 and 0.25; the time is then
// 0.375, so the fourth update removes the task without a call. A zero or negative life is over
// from the start: the task is live after AddTask but goes at the first update, uncalled.
TEST(TaskManager, MethodRunsCeilLifeOverDeltaTimesAndTaskLeavesBeforeTheNextMethodCall) {
    const LifeCase cases[] = {
        {1.0f, 0.25f, 4}, {0.3f, 0.125f, 3}, {0.1f, 1.0f, 1},
        {0.5f, 0.5f, 1},  {0.0f, 0.25f, 0},  {-1.0f, 0.25f, 0},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.lifeTime << " dt " << c.dt);
        TaskManager tasks;
        std::vector<float> seenTimes;
        tasks.AddTask("Attack", c.lifeTime,
                      [&] { seenTimes.push_back(tasks.GetTaskTime("Attack")); });
        EXPECT_TRUE(tasks.ContainsTask("Attack"));
        int updates = 0;
        // The cap of 100 turns a task that fails to leave into a failed count instead of an
        // endless loop.
        while (tasks.ContainsTask("Attack") && updates < 100) {
            tasks.UpdateTasks(c.dt);
            ++updates;
        }
        // Removed by the update after the last call, before its method could run again.
        EXPECT_EQ(updates, c.calls + 1);
        // ASSERT rather than EXPECT, because the loop below indexes seenTimes up to c.calls and
        // would read past the end of a shorter vector.
        ASSERT_EQ(static_cast<int>(seenTimes.size()), c.calls);
        // The method sees the time lived before its own tick.
        for (int i = 0; i < c.calls; ++i) EXPECT_FLOAT_EQ(seenTimes[i], i * c.dt);
    }
}

TEST(TaskManager, AddingALiveNameNeitherRestartsNorReplacesIt) {
    TaskManager tasks;
    int first = 0, second = 0;
    tasks.AddTask("Attack", 1.0f, [&] { ++first; });
    tasks.UpdateTasks(0.25f);
    tasks.UpdateTasks(0.25f);
    // Ignored because Attack is live at 0.5 seconds: a restart would show 0.25 below instead of
    // 0.75, and a replacement would raise second and outlive the one second.
    tasks.AddTask("Attack", 5.0f, [&] { ++second; });
    tasks.UpdateTasks(0.25f);
    EXPECT_FLOAT_EQ(tasks.GetTaskTime("Attack"), 0.75f);
    EXPECT_EQ(tasks.GetTasks(), std::vector<std::string>{"Attack"});
    tasks.UpdateTasks(0.25f);
    tasks.UpdateTasks(0.25f);  // the original one-second life ends it
    EXPECT_FALSE(tasks.ContainsTask("Attack"));
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 0);
}

TEST(TaskManager, QueriesOutsideAnUpdate) {
    TaskManager tasks;
    EXPECT_TRUE(tasks.GetTasks().empty());
    EXPECT_EQ(tasks.GetTaskTime("Jump"), 0.0f);
    tasks.RemoveTask("Jump");  // absent: ignored

    tasks.AddTask("Jump", 1);
    tasks.AddTask("Emote", 1);
    tasks.AddTask("Attack", 1);
    tasks.UpdateTasks(0.5f);
    auto names = tasks.GetTasks();
    EXPECT_EQ(names, (std::vector<std::string>{"Jump", "Emote", "Attack"}));
    names.clear();
    EXPECT_EQ(tasks.GetTasks().size(), 3u);

    tasks.RemoveTask("Emote");  // outside an update: at once
    EXPECT_FALSE(tasks.ContainsTask("Emote"));
    EXPECT_EQ(tasks.GetTaskTime("Emote"), 0.0f);
    EXPECT_FLOAT_EQ(tasks.GetTaskTime("Jump"), 0.5f);

    // Restarting an activity: remove, then add again.
    tasks.RemoveTask("Jump");
    // A re-added name starts from zero and goes to the end, which is why Jump now follows Attack.
    tasks.AddTask("Jump", 1);
    EXPECT_EQ(tasks.GetTaskTime("Jump"), 0.0f);
    EXPECT_EQ(tasks.GetTasks(), (std::vector<std::string>{"Attack", "Jump"}));
}

TEST(TaskManager, TasksAreTickedInInsertionOrder) {
    TaskManager tasks;
    std::string order;
    tasks.AddTask("A", 10, [&] { order += 'A'; });
    tasks.AddTask("B", 10, [&] { order += 'B'; });
    tasks.AddTask("C", 10, [&] { order += 'C'; });
    tasks.UpdateTasks(0.1f);
    // Removing and re-adding A moves it behind C, so the second update appends BCA.
    tasks.RemoveTask("A");
    tasks.AddTask("A", 10, [&] { order += 'A'; });
    tasks.UpdateTasks(0.1f);
    EXPECT_EQ(order, "ABCBCA");
}

// Changes made by task methods, which run while the table is walked.
class TaskManagerFromMethods : public testing::Test {
protected:
    TaskManager _tasks;
    std::string _calls;  // one letter per method call
    void Record(char c) { _calls += c; }
};

TEST_F(TaskManagerFromMethods, RemovedTaskStaysForTheRestOfThatUpdateAndGoesAtTheNext) {
    bool seenDuring = false;
    _tasks.AddTask("A", 10, [&] {
        Record('A');
        _tasks.RemoveTask("B");
        seenDuring = _tasks.ContainsTask("B");
    });
    _tasks.AddTask("B", 10, [&] { Record('B'); });
    _tasks.UpdateTasks(0.25f);
    // Read before the second update, in which A's method runs again and overwrites seenDuring.
    EXPECT_TRUE(seenDuring);
    EXPECT_TRUE(_tasks.ContainsTask("B"));  // still there between the updates
    EXPECT_EQ(_calls, "AB");                // and still ticked, the walk had not reached it
    _tasks.UpdateTasks(0.25f);
    EXPECT_FALSE(_tasks.ContainsTask("B"));
    EXPECT_EQ(_calls, "ABA");
}

TEST_F(TaskManagerFromMethods, TaskRemovingItselfRunsToTheEndOfThatUpdate) {
    _tasks.AddTask("Chasing", 10, [&] {
        Record('C');
        _tasks.RemoveTask("Chasing");
    });
    _tasks.UpdateTasks(0.25f);
    // The method asked for removal before its tick was added, yet the time still advances to 0.25:
    // removing itself does not cut the tick short.
    EXPECT_FLOAT_EQ(_tasks.GetTaskTime("Chasing"), 0.25f);
    _tasks.UpdateTasks(0.25f);
    EXPECT_FALSE(_tasks.ContainsTask("Chasing"));
    EXPECT_EQ(_calls, "C");
}

TEST_F(TaskManagerFromMethods, AddedTaskEntersAtTheNextUpdateAndIsTickedThen) {
    // A life equal to dt gives A exactly one call, so Jump is queued once and A is gone when Jump
    // enters.
    _tasks.AddTask("A", 0.25f, [&] {
        Record('A');
        _tasks.AddTask("Jump", 1, [&] { Record('J'); });
        EXPECT_FALSE(_tasks.ContainsTask("Jump"));
    });
    _tasks.UpdateTasks(0.25f);
    EXPECT_FALSE(_tasks.ContainsTask("Jump"));
    EXPECT_EQ(_tasks.GetTaskTime("Jump"), 0.0f);
    EXPECT_TRUE(_tasks.GetTasks() == std::vector<std::string>{"A"});

    _tasks.UpdateTasks(0.25f);  // A has finished; Jump enters and runs
    EXPECT_EQ(_tasks.GetTasks(), std::vector<std::string>{"Jump"});
    EXPECT_FLOAT_EQ(_tasks.GetTaskTime("Jump"), 0.25f);
    EXPECT_EQ(_calls, "AJ");
}

TEST_F(TaskManagerFromMethods, RemovingANameThatOnlyWaitsInTheQueueIsIgnored) {
    _tasks.AddTask("A", 0.25f, [&] {
        _tasks.AddTask("Emote", 1, [&] { Record('E'); });
        _tasks.RemoveTask("Emote");
    });
    _tasks.UpdateTasks(0.25f);
    _tasks.RemoveTask("Emote");  // outside the update, still only queued
    _tasks.UpdateTasks(0.25f);
    EXPECT_TRUE(_tasks.ContainsTask("Emote"));
    EXPECT_EQ(_calls, "E");
}

TEST_F(TaskManagerFromMethods, FirstQueuedTaskOfANameWinsAndALiveNameIsNotQueued) {
    _tasks.AddTask("Attack", 10, [&] { Record('a'); });
    _tasks.AddTask("A", 0.25f, [&] {
        _tasks.AddTask("Jump", 1, [&] { Record('1'); });
        _tasks.AddTask("Jump", 5, [&] { Record('2'); });
        _tasks.AddTask("Attack", 1, [&] { Record('x'); });
    });
    _tasks.UpdateTasks(0.25f);
    _tasks.UpdateTasks(0.25f);
    // This update calls Jump at 0.25 seconds and takes it to 1.25, past its life. A five-second
    // Jump would survive the last update and record 2, and a queued Attack would record x.
    _tasks.UpdateTasks(1.0f);
    _tasks.UpdateTasks(0.25f);  // the first Jump's one-second life is over
    EXPECT_FALSE(_tasks.ContainsTask("Jump"));
    EXPECT_EQ(_calls, "aa1a1a");
}

TEST_F(TaskManagerFromMethods, OwnerAddingANameThatWaitsInTheQueueKeepsTheOwnersTask) {
    _tasks.AddTask("A", 0.25f, [&] { _tasks.AddTask("Trigger", 1, [&] { Record('q'); }); });
    _tasks.UpdateTasks(0.25f);
    _tasks.AddTask("Trigger", 2, [&] { Record('o'); });  // not live yet: goes in at once
    EXPECT_TRUE(_tasks.ContainsTask("Trigger"));
    _tasks.UpdateTasks(1.0f);
    _tasks.UpdateTasks(1.0f);
    EXPECT_EQ(_calls, "oo");
    // The owner's two-second life ends here, and the Trigger that waited in the queue does not
    // step in when the name becomes free.
    _tasks.UpdateTasks(1.0f);
    EXPECT_FALSE(_tasks.ContainsTask("Trigger"));
}

TEST_F(TaskManagerFromMethods, RestartOutsideAnUpdateSurvivesARemovalQueuedByAMethod) {
    _tasks.AddTask("Returning", 10, [&] { Record('r'); });
    _tasks.AddTask("A", 10, [&] { _tasks.RemoveTask("Returning"); });
    _tasks.UpdateTasks(0.25f);
    // The owner restarts the activity before the queued removal would have taken effect.
    _tasks.RemoveTask("Returning");
    _tasks.AddTask("Returning", 10, [&] { Record('R'); });
    // Without this, A would run again and ask for another removal of Returning.
    _tasks.RemoveTask("A");
    _tasks.UpdateTasks(0.25f);
    EXPECT_TRUE(_tasks.ContainsTask("Returning"));
    EXPECT_EQ(_calls, "rR");
}

}  // namespace
}  // namespace game
