/*
 * Forwards game events to two services. The Send methods build a parameter list and pass it
 * through Report to the analytics client, while the Social methods send a single number through
 * LogSocial to the social SDK. Awake publishes the handler in Instance and either initialises the
 * SDK or, if that is done, only re-activates it. The SDK's hide callback stops and restarts the
 * game through the global time scale, and uses no handler state.
 */
#include "services/AnalyticsEventsHandler.h"

#include <string>

#include "core/GamePause.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/SocialSdk.h"
#include "platform/time/Time.h"

namespace game {
namespace {

// Writes each parameter to the debug log before passing the whole list on.
void Report(std::string_view event, const engine::AnalyticsParams& params) {
    for (const auto& [key, value] : params)
        engine::Log::Debugf("{} : {}", key, engine::ToString(value));
    engine::Analytics::Report(event, params);
}

// The number travels as decimal text under one key, so 3 is sent as "3".
void LogSocial(std::string_view event, std::string_view key, int value) {
    engine::SocialSdk::LogAppEvent(event, std::nullopt,
                                   {{std::string(key), std::to_string(value)}});
}

}  // namespace

HB_REGISTER(AnalyticsEventsHandler)

void AnalyticsEventsHandler::Reflect(engine::Reflector<AnalyticsEventsHandler>& r) {
    // SendStart and SendEnd take several arguments, which scene events cannot pass.
    r.Method(HB_METHOD(SendShopVisited));
    r.Method(HB_METHOD(SendInventoryVisited));
    r.Method(HB_METHOD(SendWeaponBought));
    r.Method(HB_METHOD(SocialLevelStart));
    r.Method(HB_METHOD(SocialDead));
    r.Method(HB_METHOD(SocialEndLevel));
}

void AnalyticsEventsHandler::Awake() {
    // Set before the early return below, so the handler is reachable whichever way the SDK is
    // started.
    Instance = this;
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        return;
    }
    engine::SocialSdk::Init(&AnalyticsEventsHandler::InitCallback,
                            &AnalyticsEventsHandler::OnHideGame);
}

// If the next scene's handler wakes before this one is destroyed, Instance already points to the
// new one and has to stay.
void AnalyticsEventsHandler::OnDestroy() {
    // Callers test Instance before reporting; a destroyed handler must not answer.
    if (Instance == this) Instance = nullptr;
}

void AnalyticsEventsHandler::InitCallback() {
    // Being called back does not by itself mean success, so the SDK's state is asked again before
    // activating.
    if (engine::SocialSdk::IsInitialized())
        engine::SocialSdk::ActivateApp();
    else
        engine::Log::Error(
            "Failed to initialise the social SDK; its app events will still be attempted.");
}

void AnalyticsEventsHandler::OnHideGame(bool isGameShown) {
    // Coming back to a game the player paused keeps it paused; resuming is the pause's job.
    if (isGameShown && GamePause::Paused()) return;
    // Hiding sets the scale to 0 even during a pause. Showing gets here only when the game is not
    // paused, and sets 1 whatever the scale was before.
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void AnalyticsEventsHandler::SendStart(int level_number, std::string_view level_name,
                                       std::string_view levelType) {
    Report("Level_Started", {{"level_number", level_number},
                             {"level_name", std::string(level_name)},
                             {"level_type", std::string(levelType)}});
}

void AnalyticsEventsHandler::SendEnd(int level_number, std::string_view level_name,
                                     std::string_view levelType, int level_loop, bool result,
                                     int time, int silverCount) {
    // The list grows in a fixed order with two conditional entries: a victory on level 9 sends
    // seven parameters, a defeat on level 3 sends five, without level_loop and silver_count.
    engine::AnalyticsParams p{{"level_number", level_number},
                              {"level_name", std::string(level_name)},
                              {"level_type", std::string(levelType)}};
    if (level_number == 9) p.emplace_back("level_loop", level_loop);
    p.emplace_back("result", std::string(result ? "Victory" : "Defeat"));
    p.emplace_back("time", time);
    if (result) p.emplace_back("silver_count", silverCount);
    Report("Level_Finished", p);
}

void AnalyticsEventsHandler::SendShopVisited(std::string_view state) {
    Report("Shop_Visited", {{"state", std::string(state)}});
}

void AnalyticsEventsHandler::SendInventoryVisited(std::string_view state) {
    Report("Inventory_Visited", {{"state", std::string(state)}});
}

void AnalyticsEventsHandler::SendWeaponBought(std::string_view name) {
    Report("Weapon_Bought", {{"name", std::string(name)}});
}

// This and the next two methods differ only in event name and key; the number is passed on
// unchanged.
void AnalyticsEventsHandler::SocialLevelStart(int start) {
    LogSocial("Level Started", "Start", start);
}
void AnalyticsEventsHandler::SocialDead(int dead) {
    LogSocial("Lose Level", "Lose", dead);
}
void AnalyticsEventsHandler::SocialEndLevel(int end) {
    LogSocial("Level Complite", "EndLvl", end);
}

}  // namespace game
