/*
 * Pins down how an event treats its list of handlers, above all when handlers change that list
 * while a raise is running. Handlers append letters to a log, so one string comparison checks who
 * ran, how often and in what order. The rule throughout is that a removal takes effect at once,
 * even for outer raises still under way, while a new handler counts at once but first runs in a
 * later raise.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "platform/time/Event.h"

namespace engine {
namespace {

TEST(Event, HandlersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> onHit;
    std::string log;
    std::set<Event<int, const std::string&>::Id> ids;
    for (char tag : std::string("abc")) {
        // Gathering the ids in a set proves them distinct by its size. The tag is captured by
        // value because the loop variable is gone when the handlers run.
        ids.insert(onHit.Subscribe(
            [&log, tag](int n, const std::string& s) { log += tag + std::to_string(n) + s; }));
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(onHit.Count(), 3u);
    onHit.Raise(1, "x");
    // The call operator does the same as Raise.
    onHit(2, "y");
    EXPECT_EQ(log, "a1xb1xc1xa2yb2yc2y");
}

TEST(Event, UnsubscribeByIdOwnerAndClear) {
    Event<> onDied;
    int ownerA = 0, ownerB = 0;  // only their addresses matter
    std::string log;
    auto a1 = onDied.Subscribe([&] { log += "a1 "; }, &ownerA);
    onDied.Subscribe([&] { log += "b "; }, &ownerB);
    onDied.Subscribe([&] { log += "a2 "; }, &ownerA);
    auto anon = onDied.Subscribe([&] { log += "n "; });

    EXPECT_TRUE(onDied.Unsubscribe(a1));
    EXPECT_FALSE(onDied.Unsubscribe(a1));
    // 0 is never handed out as an id, so it can stand for "no handler" and removing it reports
    // false.
    EXPECT_FALSE(onDied.Unsubscribe(0));
    EXPECT_FALSE(onDied.Unsubscribe(anon + 100));
    onDied.Raise();
    EXPECT_EQ(log, "b a2 n ");

    onDied.UnsubscribeOwner(&ownerA);
    onDied.UnsubscribeOwner(nullptr);  // must not sweep away the anonymous handler
    log.clear();
    onDied.Raise();
    EXPECT_EQ(log, "b n ");
    EXPECT_EQ(onDied.Count(), 2u);

    onDied.Clear();
    EXPECT_EQ(onDied.Count(), 0u);
    log.clear();
    onDied.Raise();
    EXPECT_EQ(log, "");
    // Ids are never reused, so a stale id cannot remove a newcomer.
    auto fresh = onDied.Subscribe([] {});
    EXPECT_GT(fresh, anon);
}

TEST(Event, HandlerCanUnsubscribeItselfAndKeepUsingItsCapturesDuringThatCall) {
    Event<> onDied;
    std::string log;
    Event<>::Id self = 0;
    // The long string lives on the heap, so the sanitizer sees any early destruction.
    std::string label(64, 's');
    // self is captured by reference because Subscribe returns the id only after the lambda has
    // been built. label is copied into the handler, so reading it after Unsubscribe fails if the
    // running handler was destroyed too early.
    self = onDied.Subscribe([&, label] {
        onDied.Unsubscribe(self);
        log += label.substr(0, 1);
    });
    onDied.Subscribe([&] { log += "t"; });
    onDied.Raise();
    EXPECT_EQ(onDied.Count(), 1u);
    onDied.Raise();
    // The first raise gives "st", the second only "t".
    EXPECT_EQ(log, "stt");
}

TEST(Event, HandlerUnsubscribedDuringARaiseIsNotCalledLaterInIt) {
    Event<> onDied;
    std::string log;
    Event<>::Id late = 0;
    int owner = 0;
    // The first handler removes one later handler by id and another by owner, so both ways must
    // reach a raise in progress. Only "z" is left to run after it.
    onDied.Subscribe([&] {
        log += "a";
        onDied.Unsubscribe(late);
        onDied.UnsubscribeOwner(&owner);
    });
    late = onDied.Subscribe([&] { log += "L"; });
    onDied.Subscribe([&] { log += "o"; }, &owner);
    onDied.Subscribe([&] { log += "z"; });
    onDied.Raise();
    EXPECT_EQ(log, "az");
    EXPECT_EQ(onDied.Count(), 2u);
}

TEST(Event, HandlerSubscribedDuringARaiseWaitsForTheNextRaise) {
    Event<> onDied;
    std::string log;
    std::string label(64, 'a');
    bool once = true;
    onDied.Subscribe([&, label] {
        log += label.substr(0, 1);
        if (!once) return;
        once = false;
        // Enough newcomers to force any storage the running handler lives in to grow.
        for (int i = 0; i < 50; ++i) onDied.Subscribe([&] { log += "n"; });
        auto dropped = onDied.Subscribe([&] { log += "X"; });
        // 52 is the running handler, the 50 newcomers and the one about to be dropped: waiting
        // handlers are counted already and can be removed before they have ever run.
        EXPECT_EQ(onDied.Count(), 52u);
        EXPECT_TRUE(onDied.Unsubscribe(dropped));
        // Reads the captured label again after the list has grown, which fails if the running
        // handler's storage was moved or freed.
        log += label.substr(0, 1);
    });
    onDied.Raise();
    EXPECT_EQ(log, "aa");
    log.clear();
    onDied.Raise();
    EXPECT_EQ(log, "a" + std::string(50, 'n'));
}

TEST(Event, NestedRaiseSeesRemovalsAndTheOuterRaiseHonoursThem) {
    Event<int> onHit;
    std::string log;
    Event<int>::Id second = 0;
    onHit.Subscribe([&](int depth) {
        log += "a" + std::to_string(depth);
        // Only depth 0 raises again, so the nesting stops after one level.
        if (depth == 0) onHit.Raise(1);
    });
    second = onHit.Subscribe([&](int depth) {
        log += "b" + std::to_string(depth);
        onHit.Unsubscribe(second);
    });
    onHit.Subscribe([&](int depth) {
        log += "c" + std::to_string(depth);
        if (depth == 1) onHit.Subscribe([&](int d) { log += "d" + std::to_string(d); });
    });
    onHit.Raise(0);
    // b ran once inside the nested raise and was skipped by the outer one; d waited.
    EXPECT_EQ(log, "a0a1b1c1c0");
    // The handlers a, c and d remain; b removed itself.
    EXPECT_EQ(onHit.Count(), 3u);
    log.clear();
    onHit.Raise(5);
    EXPECT_EQ(log, "a5c5d5");
}

TEST(Event, ClearDuringARaiseStopsTheRest) {
    Event<> onDied;
    std::string log;
    onDied.Subscribe([&] {
        log += "a";
        onDied.Subscribe([&] { log += "n"; });
        // Clear drops the handler still to come in this raise and also the newcomer waiting to
        // join, so neither "b" nor "n" is ever logged.
        onDied.Clear();
    });
    onDied.Subscribe([&] { log += "b"; });
    onDied.Raise();
    EXPECT_EQ(log, "a");
    EXPECT_EQ(onDied.Count(), 0u);
    onDied.Raise();
    EXPECT_EQ(log, "a");
}

TEST(Event, ThrowingHandlerLeavesTheEventUsable) {
    Event<> onDied;
    std::string log;
    Event<>::Id thrower = 0;
    // Removes itself, adds a newcomer and then throws, so both changes are still pending when the
    // exception leaves Raise.
    thrower = onDied.Subscribe([&] {
        onDied.Unsubscribe(thrower);
        onDied.Subscribe([&] { log += "n"; });
        throw std::runtime_error("boom");
    });
    EXPECT_THROW(onDied.Raise(), std::runtime_error);
    // The raise ended: removals were applied and newcomers joined.
    onDied.Subscribe([&] { log += "m"; });
    onDied.Raise();
    // "n" comes before "m" because it was subscribed first, during the raise that failed.
    EXPECT_EQ(log, "nm");
    EXPECT_EQ(onDied.Count(), 2u);
}

}  // namespace
}  // namespace engine
