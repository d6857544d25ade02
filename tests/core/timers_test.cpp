/*
 * Runs short scripts of Tick, Start, Stop and Reset steps against MyTimer and StopWatch and
 * compares the time and active flag they end with. Apply plays the same kind of Step list on
 * either clock, so a table row needs only constructor arguments, steps and expected results.
 * MyTimer stops adding time once its cool-down is reached, while StopWatch has no bound. Both
 * ignore ticks while inactive, and Reset puts the time to zero without switching an inactive clock
 * on.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/MyTimer.h"
#include "core/StopWatch.h"

namespace game {
namespace {

// One call on a clock. Only Tick reads value; the other kinds leave it at zero.
struct Step {
    enum Kind { Tick, Start, Stop, Reset } kind;
    float value = 0.0f;
};

// A template, so the two clocks need no common base class, just these four member functions. Steps
// run in list order on the caller's own clock, which keeps its state for the checks afterwards.
template <class Clock>
void Apply(Clock& clock, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Tick:
                clock.Tick(step.value);
                break;
            case Step::Start:
                clock.Start();
                break;
            case Step::Stop:
                clock.Stop();
                break;
            case Step::Reset:
                clock.Reset();
                break;
        }
    }
}

// Constructor arguments, the steps to play, then the expected state. finished and isActive are
// separate because a timer can be finished while active and also finished while inactive.
struct TimerCase {
    std::string name;
    float coolDown, startTime;
    bool active;
    std::vector<Step> steps;
    float time;
    bool finished, isActive;
};

// Keeps test listings readable instead of a byte dump of the case.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class MyTimerCases : public testing::TestWithParam<TimerCase> {};

// A tick is added whole as long as the time before it is below the cool-down, so the time can pass
// the limit by part of a step: with ticks of 0.4 and a cool-down of 1 it goes 0.4, 0.8, 1.2 and
// then holds. With a cool-down of zero, time 0 already counts as reached, and a tick of 1 adds
// nothing.
TEST_P(MyTimerCases, CountsUpToItsCoolDownAndThenStops) {
    const TimerCase& c = GetParam();
    MyTimer timer(c.coolDown, c.startTime, c.active);
    Apply(timer, c.steps);
    EXPECT_FLOAT_EQ(timer.Time(), c.time);
    EXPECT_EQ(timer.Finished(), c.finished);
    EXPECT_EQ(timer.IsActive, c.isActive);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MyTimerCases,
    testing::Values(
        TimerCase{"ReadyAtOnceIgnoresTicks", 1, 1, true, {{Step::Tick, 0.5f}}, 1, true, true},
        TimerCase{"OvershootsByOneStepThenHolds",
                  1,
                  0,
                  true,
                  {{Step::Tick, 0.4f}, {Step::Tick, 0.4f}, {Step::Tick, 0.4f}, {Step::Tick, 0.4f}},
                  1.2f,
                  true,
                  true},
        TimerCase{"UnfinishedAfterTwoOfThreeSteps",
                  1,
                  0,
                  true,
                  {{Step::Tick, 0.4f}, {Step::Tick, 0.4f}},
                  0.8f,
                  false,
                  true},
        TimerCase{"InactiveDoesNotCount", 1, 0, false, {{Step::Tick, 2}}, 0, false, false},
        TimerCase{"InactiveStillReportsStoredTime", 1, 1, false, {}, 1, true, false},
        TimerCase{"StopFreezesMidway",
                  1,
                  0,
                  true,
                  {{Step::Tick, 0.25f}, {Step::Stop}, {Step::Tick, 0.25f}},
                  0.25f,
                  false,
                  false},
        TimerCase{"StartResumes",
                  1,
                  0,
                  false,
                  {{Step::Tick, 0.25f}, {Step::Start}, {Step::Tick, 0.25f}},
                  0.25f,
                  false,
                  true},
        TimerCase{"ResetKeepsInactive", 1, 1, false, {{Step::Reset}}, 0, false, false},
        TimerCase{"ResetRearmsFinishedTimer",
                  1,
                  0,
                  true,
                  {{Step::Tick, 1.5f}, {Step::Reset}, {Step::Tick, 0.5f}},
                  0.5f,
                  false,
                  true},
        TimerCase{
            "ZeroCoolDownIsFinishedAndNeverCounts", 0, 0, true, {{Step::Tick, 1}}, 0, true, true}),
    [](const auto& info) { return info.param.name; });

// Finished follows the current CoolDown and is not remembered: time 1 against 2 is unfinished, and
// a tick of 1 brings it to 2, where equality counts as finished.
TEST(MyTimer, RaisingCoolDownLetsAFinishedTimerCountAgain) {
    MyTimer timer(1, 1, true);
    timer.CoolDown = 2;
    EXPECT_FALSE(timer.Finished());
    timer.Tick(1);
    EXPECT_FLOAT_EQ(timer.Time(), 2);
    EXPECT_TRUE(timer.Finished());
}

struct StopWatchCase {
    std::string name;
    float startTime;
    bool active;
    std::vector<Step> steps;
    float time;
    bool isActive;
};

void PrintTo(const StopWatchCase& c, std::ostream* os) {
    *os << c.name;
}

class StopWatchCases : public testing::TestWithParam<StopWatchCase> {};

TEST_P(StopWatchCases, CountsWhileActiveWithoutBound) {
    const StopWatchCase& c = GetParam();
    StopWatch watch(c.startTime, c.active);
    Apply(watch, c.steps);
    EXPECT_FLOAT_EQ(watch.Time(), c.time);
    EXPECT_EQ(watch.IsActive, c.isActive);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StopWatchCases,
    testing::Values(
        StopWatchCase{"NoUpperBound", 0, true, {{Step::Tick, 100}, {Step::Tick, 100}}, 200, true},
        StopWatchCase{"StartsFromGivenTime", 2, true, {{Step::Tick, 0.5f}}, 2.5f, true},
        StopWatchCase{"InactiveDoesNotCount", 1, false, {{Step::Tick, 5}}, 1, false},
        StopWatchCase{
            "StopThenStart",
            0,
            true,
            {{Step::Tick, 1}, {Step::Stop}, {Step::Tick, 1}, {Step::Start}, {Step::Tick, 1}},
            2,
            true},
        StopWatchCase{"ResetKeepsInactive", 3, false, {{Step::Reset}}, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST(StopWatch, CheckIsTrueExactlyFromTheThresholdOn) {
    StopWatch watch(0, false);
    // Needed because the watch is built inactive and would ignore both ticks. They add up to
    // exactly 0.5, so the row for 0.5 tests equality and its neighbours test the two sides.
    watch.Start();
    watch.Tick(0.25f);
    watch.Tick(0.25f);
    watch.Stop();  // Check compares the stored time whether or not the watch runs
    struct {
        float threshold;
        bool expected;
    } const cases[] = {{0.0f, true}, {0.4999f, true}, {0.5f, true}, {0.5001f, false}, {-1, true}};
    for (const auto& c : cases) EXPECT_EQ(watch.Check(c.threshold), c.expected) << c.threshold;
}

}  // namespace
}  // namespace game
