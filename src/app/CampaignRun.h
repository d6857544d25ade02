#pragma once
// The whole game played through as a player does, from the save in the data folder: the main
// menu and the shop by taps on their real buttons (fed through the pointer-script path, as a
// finger's touches), the levels by the autoplay bot, one after another as the levels' own
// successors lead, until a victory raises the loop count (the list has wrapped round).
//
// Between levels the player comes back as one who closes the game after a won level and opens
// it again: the main menu shows (rather than forwarding into the next level), the shop is
// visited, the best weapon the silver allows is bought and equipped, and the start button is
// pressed. After a defeat the game's own flow brings the same level back.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/AutoplayRun.h"
#include "economy/UsableWeapon.h"
#include "platform/object/GameObject.h"

namespace engine {
class Button;
class Component;
class World;
}  // namespace engine

namespace game {

class LevelManager;
class LoadingMenu;
class ShopUI;

// One level attempt as the run saw it.
struct CampaignAttempt {
    int order = 0;  // 1 for the first level the run played, counting each level once
    int level = 0;  // build index
    std::string name;
    int areaLevel = 0;  // the level's number within its area (its level info), 1 to 3
    int attempt = 0;    // 1 for the first try at this level
    AutoplayOutcome outcome = AutoplayOutcome::Timeout;
    double seconds = 0;  // playing time, from the start gesture to the end
    int stars = 0;       // lit on the victory panel
    int silver = 0;      // kept from this attempt (0 after a defeat)
    int silverTotal = 0;
    float health = 0;  // the player's, at the end (0 when dead)
    float maxHealth = 0;
    int alliesLost = 0;
    UsableWeapon weapon = UsableWeapon::Rifle;  // equipped for the attempt
};

// What a visit to the shop did.
struct CampaignShopping {
    enum class Kind { Bought, Equipped };
    Kind kind = Kind::Bought;
    UsableWeapon weapon = UsableWeapon::Rifle;
    int price = 0;
    int silverLeft = 0;
};

enum class CampaignEnd {
    Reached,        // a victory raised the loop count
    TimeBound,      // the game-time or real-time bound ran out
    Stuck,          // a screen that leads nowhere, or a level that does not end
    TooManyDefeats  // one level lost over and over
};

struct CampaignResult {
    CampaignEnd end = CampaignEnd::Stuck;
    std::string message;  // what stopped the run, for every end but Reached
    std::vector<CampaignAttempt> attempts;
    double gameSeconds = 0;  // everything played, menus included
    int loopAtStart = 0;
    int loopAtEnd = 0;
    int silver = 0;
    UsableWeapon weapon = UsableWeapon::Rifle;  // equipped at the end
};

class CampaignRun {
public:
    struct Settings {
        AutoplayBot::Settings bot;
        double maxSeconds = 4 * 3600.0;  // game seconds for the whole run
        double maxWallSeconds = 0;       // real seconds for the whole run; 0 for no bound
        double attemptSeconds = 900;     // game seconds one level attempt may last
        int maxAttempts = 10;            // tries at one level before the run gives up
        double screenSeconds = 60;       // game seconds a menu screen may hold the run
        // A finger's tap: down, held this long, up, then a look at the screen before the next.
        double tapHoldSeconds = 0.1;
        double tapSettleSeconds = 0.4;
        // A newly loaded screen is looked at this long before the first tap.
        double screenLookSeconds = 0.5;
    };

    // The choice in the shop, one tap at a time, towards the dearest weapon that is owned or
    // affordable (the first of equals in carousel order), unless the equipped one costs as
    // much.
    enum class ShopAction { Next, Back, Buy, Equip, Leave };
    struct ShopEntry {
        UsableWeapon weapon = UsableWeapon::Rifle;
        int price = 0;
        bool owned = false;
    };
    static ShopAction ChooseShopAction(const std::vector<ShopEntry>& carousel, int shown,
                                       int silver, UsableWeapon equipped);

    CampaignRun(engine::World& world, Settings settings);

    std::function<void(const CampaignAttempt&)> onAttempt;
    std::function<void(const CampaignShopping&)> onShopping;

    // Plays from the world's current scene (scene 0 at the start of the program).
    CampaignResult Run();

private:
    // Each returns the end of the run when the step ended it.
    std::optional<CampaignEnd> PlayLevel(LevelManager& level);
    std::optional<CampaignEnd> ShopStep(ShopUI& shop);
    std::optional<CampaignEnd> MenuStep(LoadingMenu& menu);
    std::optional<CampaignEnd> Tap(engine::Button* button, const char* what);
    // One frame with no finger; false once a bound has run out (the end and message are set).
    bool Idle();
    // Steps until the level's end sequence has loaded another scene.
    std::optional<CampaignEnd> AwaitSceneChange();
    // As a program start would: scene 0 shows the menu and forwards nowhere.
    void ComeBackToTheMenu();
    std::optional<CampaignEnd> Fail(CampaignEnd end, std::string message);
    std::optional<CampaignEnd> CheckBounds();
    bool ScreenSettled() const;
    bool WallOver() const;
    double Now() const;

    engine::World& _world;
    Settings _settings;
    CampaignResult _result;
    double _start = 0;
    std::chrono::steady_clock::time_point _wallStart;

    long _loads = 0;  // scene loads so far
    long _screenLoad = -1;
    double _screenSince = 0;
    int _screenTaps = 0;
    bool _shopVisited = false;

    std::map<int, int> _attemptsAt;  // by build index
    std::map<int, int> _orderOf;     // by build index
};

int ExitStatusOf(CampaignEnd end);
std::string_view CampaignEndName(CampaignEnd end);

}  // namespace game
