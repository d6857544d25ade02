/*
 * Exercises the handler that turns game events into analytics records, mostly by calling an
 * operation and reading back the newest record in the log. Gameplay events go out with an empty
 * source and typed parameters, app events with the source "social" and their argument as text.
 * Other tests follow the social SDK, which completes on the first frame after a handler is made,
 * the time scale when the game is hidden, and calls by method name. SDK, log and time settings are
 * shared state, so the fixture resets them.
 */
#include "services/AnalyticsEventsHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "TempDataDir.h"
#include "platform/data/DataPaths.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/SocialSdk.h"
#include "platform/time/Time.h"

namespace game {
namespace {

using engine::AnalyticsParams;

class AnalyticsEventsHandlerTest : public ::testing::Test {
protected:
    AnalyticsEventsHandlerTest() {
        engine::SocialSdk::ResetForTests();
        // Parameter lines are printed only while debug output is on, and a test may have switched
        // it off.
        engine::Log::SetDebugEnabled(true);
    }
    ~AnalyticsEventsHandlerTest() override {
        engine::SocialSdk::ResetForTests();
        // Hiding the game sets the scale to 0; if a test stopped halfway, that would freeze time
        // in the next one.
        engine::Time::SetTimeScale(1);
    }
    AnalyticsEventsHandler* Make() {
        return engine::CreateGameObject("Analytics")->AddComponent<AnalyticsEventsHandler>();
    }
    // Uses EXPECT because ASSERT would return without a value, which only a void function allows.
    // On an empty log the check fails and a default record is returned, so back() is never called
    // on nothing.
    engine::AnalyticsRecord Last() {
        auto log = engine::Analytics::ReadLog();
        EXPECT_FALSE(log.empty());
        return log.empty() ? engine::AnalyticsRecord{} : log.back();
    }
    // One step is enough for the SDK to complete and for destroyed objects to go.
    void Frame() { world.Step(1.0f / 60); }

    // Declared before the world, so the folder exists first and is removed last.
    hbtest::TempDataDir data;
    engine::World world;
};

TEST_F(AnalyticsEventsHandlerTest,
       EachOperationSendsItsEventWithTheKeysInOrderAndOptionalKeysByRule) {
    // In these rows level_loop is sent for level 9 whatever the result, and silver_count for a
    // victory on any level. The defeat on level 9 therefore drops its 99 silver but keeps loop 4,
    // and the victory on level 2 drops loop 7 but still sends a silver count of 0.
    struct Case {
        const char* what;
        std::function<void(AnalyticsEventsHandler&)> call;
        const char* event;
        AnalyticsParams params;
    };
    const Case cases[] = {
        {"victory on level 9",
         [](auto& h) { h.SendEnd(9, "L9", "Running", 2, true, 75, 40); },
         "Level_Finished",
         {{"level_number", 9},
          {"level_name", "L9"},
          {"level_type", "Running"},
          {"level_loop", 2},
          {"result", "Victory"},
          {"time", 75},
          {"silver_count", 40}}},
        {"defeat elsewhere",
         [](auto& h) { h.SendEnd(3, "L3", "ClearingArea", 2, false, 12, 0); },
         "Level_Finished",
         {{"level_number", 3},
          {"level_name", "L3"},
          {"level_type", "ClearingArea"},
          {"result", "Defeat"},
          {"time", 12}}},
        {"defeat on level 9",
         [](auto& h) { h.SendEnd(9, "L9", "Running", 4, false, 30, 99); },
         "Level_Finished",
         {{"level_number", 9},
          {"level_name", "L9"},
          {"level_type", "Running"},
          {"level_loop", 4},
          {"result", "Defeat"},
          {"time", 30}}},
        {"victory elsewhere",
         [](auto& h) { h.SendEnd(2, "L2", "Running", 7, true, 5, 0); },
         "Level_Finished",
         {{"level_number", 2},
          {"level_name", "L2"},
          {"level_type", "Running"},
          {"result", "Victory"},
          {"time", 5},
          {"silver_count", 0}}},
        {"start",
         [](auto& h) { h.SendStart(1, "Level1", "ClearingArea"); },
         "Level_Started",
         {{"level_number", 1}, {"level_name", "Level1"}, {"level_type", "ClearingArea"}}},
        {"shop",
         [](auto& h) { h.SendShopVisited("Visited"); },
         "Shop_Visited",
         {{"state", "Visited"}}},
        {"inventory",
         [](auto& h) { h.SendInventoryVisited("Visited"); },
         "Inventory_Visited",
         {{"state", "Visited"}}},
        {"purchase",
         [](auto& h) { h.SendWeaponBought("Railgun"); },
         "Weapon_Bought",
         {{"name", "Railgun"}}},
    };
    AnalyticsEventsHandler* h = Make();
    for (const Case& c : cases) {
        c.call(*h);
        // The log grows with every case, so only its newest record belongs to this call.
        engine::AnalyticsRecord r = Last();
        EXPECT_EQ(r.event, c.event) << c.what;
        EXPECT_EQ(r.source, "") << c.what;
        EXPECT_EQ(r.params, c.params) << c.what;  // order and integer-ness included
    }
}

TEST_F(AnalyticsEventsHandlerTest,
       TheLogFileHoldsIntegersAsNumbersAndEachParameterIsLoggedAsKeyColonValue) {
    AnalyticsEventsHandler* h = Make();
    // Starts after the handler is made, so that only the output of SendEnd is captured.
    testing::internal::CaptureStderr();
    h->SendEnd(9, "L9", "Running", 2, true, 75, 40);
    std::string err = testing::internal::GetCapturedStderr();

    // Reads the raw file, because the point is its written form: 9 without quotes, "L9" with them.
    std::ifstream in(engine::Analytics::LogFile());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(R"("params":{"level_number":9,"level_name":"L9","level_type":)"
                              R"("Running","level_loop":2,"result":"Victory","time":75,)"
                              R"("silver_count":40}})"),
              std::string::npos)
        << text.str();

    // Each search starts where the previous line was found, so a line that is present but too
    // early fails as well.
    std::size_t at = 0;
    for (const char* line :
         {"level_number : 9\n", "level_name : L9\n", "level_type : Running\n", "level_loop : 2\n",
          "result : Victory\n", "time : 75\n", "silver_count : 40\n"}) {
        std::size_t found = err.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << err;
        at = found;
    }

    // Level scenes switch debug output off; the event is still reported.
    engine::Log::SetDebugEnabled(false);
    testing::internal::CaptureStderr();
    h->SendShopVisited("Visited");
    // Debug output and the log file are separate: nothing is printed here, yet the record below is
    // written.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    engine::Log::SetDebugEnabled(true);
    EXPECT_EQ(Last().event, "Shop_Visited");
}

TEST_F(AnalyticsEventsHandlerTest, SocialOperationsLogAppEventsWithTheArgumentAsDecimalText) {
    struct Case {
        std::function<void(AnalyticsEventsHandler&)> call;
        const char* event;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {[](auto& h) { h.SocialLevelStart(12); }, "Level Started", "Start", "12"},
        {[](auto& h) { h.SocialDead(3); }, "Lose Level", "Lose", "3"},
        {[](auto& h) { h.SocialEndLevel(-1); }, "Level Complite", "EndLvl", "-1"},
    };
    AnalyticsEventsHandler* h = Make();
    for (const Case& c : cases) {
        c.call(*h);
        engine::AnalyticsRecord r = Last();
        EXPECT_EQ(r.source, "social");
        EXPECT_EQ(r.event, c.event);
        // The argument travels only as a parameter; no amount to be summed is attached.
        EXPECT_FALSE(r.valueToSum.has_value()) << c.event;
        // The expected value is a string, so a handler that sent the integer 12 in place of "12"
        // would fail.
        EXPECT_EQ(r.params, (AnalyticsParams{{c.key, std::string(c.text)}})) << c.event;
    }
}

TEST_F(AnalyticsEventsHandlerTest, TheFirstHandlerInitialisesTheSdkAndLaterOnesActivateAtOnce) {
    AnalyticsEventsHandler* first = Make();
    EXPECT_EQ(AnalyticsEventsHandler::Instance, first);
    // Making the handler only starts the initialisation; its result arrives with the next frame.
    EXPECT_FALSE(engine::SocialSdk::IsInitialized());
    EXPECT_EQ(engine::SocialSdk::ActivationCount(), 0);
    Frame();  // the SDK completes and the callback activates the app
    EXPECT_TRUE(engine::SocialSdk::IsInitialized());
    EXPECT_EQ(engine::SocialSdk::ActivationCount(), 1);

    // The SDK is ready by now, so this handler activates the app as it is created, and the count
    // reaches 2 without a frame in between.
    AnalyticsEventsHandler* second = Make();
    EXPECT_EQ(AnalyticsEventsHandler::Instance, second);
    EXPECT_EQ(engine::SocialSdk::ActivationCount(), 2);
    engine::Destroy(&first->gameObject());  // an older handler going away leaves the newer one
    Frame();
    // A handler that goes away may clear Instance only while it still points to itself; otherwise
    // the newer one would be lost.
    EXPECT_EQ(AnalyticsEventsHandler::Instance, second);
    engine::Destroy(&second->gameObject());
    Frame();
    EXPECT_EQ(AnalyticsEventsHandler::Instance, nullptr) << "a destroyed handler stays reachable";
}

TEST_F(AnalyticsEventsHandlerTest, AFailedInitialisationLogsOneErrorAndAppEventsAreStillTried) {
    std::filesystem::create_directories(data.Path());
    // A plain file cannot hold a folder, so a data directory placed below it can never be created
    // and writes there fail.
    std::ofstream(data.Path() / "blocker") << "x";
    engine::SetDataDir(data.Path() / "blocker" / "below");
    Make();
    // The failure is reported during the frame, not while the handler is made, so capturing can
    // start here.
    testing::internal::CaptureStderr();
    Frame();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine::SocialSdk::IsInitialized());
    EXPECT_EQ(engine::SocialSdk::ActivationCount(), 0);
    EXPECT_NE(err.find("[error] Failed to initialise the social SDK"), std::string::npos) << err;

    engine::SetDataDir(data.Path());  // delivery works again: the events were never blocked
    // The handler stays reachable after the failed start, and its event goes out although the SDK
    // was never initialised.
    AnalyticsEventsHandler::Instance->SocialDead(1);
    EXPECT_EQ(Last().event, "Lose Level");
}

TEST_F(AnalyticsEventsHandlerTest, HidingTheGameStopsTimeAndShowingItRestoresIt) {
    Make();
    // Lets the initialisation finish before the SDK is told to hide the game.
    Frame();
    engine::SocialSdk::SetGameShown(false);  // through the callback the handler registered
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::SocialSdk::SetGameShown(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The argument says whether the game is shown, so false stops time and true sets it running.
    // This calls the handler directly, without the SDK in between.
    AnalyticsEventsHandler::OnHideGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    AnalyticsEventsHandler::OnHideGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Looks each operation up by name in the component's type information and calls it with an
// argument that holds either text or an integer, so renaming one of these methods breaks the
// lookup.
TEST_F(AnalyticsEventsHandlerTest, SceneEventsCanCallTheOneArgumentOperations) {
    AnalyticsEventsHandler* h = Make();
    const engine::TypeInfo* type = h->GetTypeInfo();
    ASSERT_NE(type, nullptr);
    struct Case {
        const char* method;
        engine::EventArg arg;
        const char* event;
    };
    const Case cases[] = {
        {"SendShopVisited", std::string("Visited"), "Shop_Visited"},
        {"SendInventoryVisited", std::string("Visited"), "Inventory_Visited"},
        {"SendWeaponBought", std::string("Tesla"), "Weapon_Bought"},
        {"SocialLevelStart", 1, "Level Started"},
        {"SocialDead", 2, "Lose Level"},
        {"SocialEndLevel", 3, "Level Complite"},
    };
    for (const Case& c : cases) {
        const engine::MethodInfo* m = type->FindMethod(c.method);
        // Stops the test on an unknown name, since the next line dereferences the result.
        ASSERT_NE(m, nullptr) << c.method;
        // The call expects the pointer in the form fromComponent returns, so the component pointer
        // is converted first.
        m->invoke(type->fromComponent(h), c.arg);
        EXPECT_EQ(Last().event, c.event) << c.method;
    }
}

}  // namespace
}  // namespace game
