#pragma once
// The one place that reports what the player does: level starts and ends, shop and inventory
// visits and purchases go to the analytics client; three level-progress app events go to the
// social SDK, which every handler initialises or re-activates on creation. Each scene that
// reports holds one; callers reach the current one through Instance.
#include <string_view>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class AnalyticsEventsHandler : public engine::Component {
    HB_REFLECT(AnalyticsEventsHandler, engine::Component)
public:
    // The handler of the current scene: the latest created, none once it is destroyed.
    static inline AnalyticsEventsHandler* Instance = nullptr;

    void SendStart(int level_number, std::string_view level_name, std::string_view levelType);
    // "level_loop" only on level 9, "silver_count" only on a victory.
    void SendEnd(int level_number, std::string_view level_name, std::string_view levelType,
                 int level_loop, bool result, int time, int silverCount);
    void SendShopVisited(std::string_view state);
    void SendInventoryVisited(std::string_view state);
    void SendWeaponBought(std::string_view name);

    void SocialLevelStart(int start);
    void SocialDead(int dead);
    void SocialEndLevel(int end);

    // The social SDK's callbacks. Static, because the SDK outlives the scene that registered
    // them and they need nothing from a particular handler.
    static void InitCallback();
    static void OnHideGame(bool isGameShown);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
