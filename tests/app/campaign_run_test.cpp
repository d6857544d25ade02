#include "app/CampaignRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using Action = CampaignRun::ShopAction;
using Entry = CampaignRun::ShopEntry;

// The shop is walked one tap at a time towards the dearest weapon that is owned or affordable;
// the walk takes the shorter way round the carousel, buys before it equips, and leaves once
// the equipped weapon is worth as much.
TEST(CampaignShop, EachTapGoesTowardsTheDearestWeaponTheSilverAllows) {
    const std::vector<Entry> carousel = {
        {UsableWeapon::Rifle, 0, true},      {UsableWeapon::Railgun, 900, false},
        {UsableWeapon::Bat, 300, false},     {UsableWeapon::Minigun, 600, false},
        {UsableWeapon::Rocket, 1200, false},
    };
    struct Case {
        const char* what;
        std::vector<Entry> carousel;
        int shown;
        int silver;
        UsableWeapon equipped;
        Action want;
    };
    std::vector<Entry> railgunOwned = carousel;
    railgunOwned[1].owned = true;
    std::vector<Entry> twoAtOnePrice = carousel;
    twoAtOnePrice[3].price = 900;
    const Case cases[] = {
        {"nothing affordable: leave", carousel, 0, 250, UsableWeapon::Rifle, Action::Leave},
        {"the bat is next", carousel, 0, 350, UsableWeapon::Rifle, Action::Next},
        {"shown and affordable: buy", carousel, 2, 350, UsableWeapon::Rifle, Action::Buy},
        {"exactly the price is enough", carousel, 1, 900, UsableWeapon::Rifle, Action::Buy},
        {"the railgun over the minigun", carousel, 3, 1000, UsableWeapon::Rifle, Action::Back},
        {"the rocket is one step back from the rifle", carousel, 0, 5000, UsableWeapon::Rifle,
         Action::Back},
        {"owned, not equipped: equip", railgunOwned, 1, 0, UsableWeapon::Rifle, Action::Equip},
        {"owned and equipped: leave", railgunOwned, 1, 0, UsableWeapon::Railgun, Action::Leave},
        {"equipped is worth more than what is affordable", railgunOwned, 0, 650,
         UsableWeapon::Railgun, Action::Leave},
        {"of two at one price, the first", twoAtOnePrice, 3, 950, UsableWeapon::Rifle,
         Action::Back},
        {"no entry shown: leave", carousel, -1, 5000, UsableWeapon::Rifle, Action::Leave},
        {"an empty carousel: leave", {}, 0, 5000, UsableWeapon::Rifle, Action::Leave},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignRun::ChooseShopAction(c.carousel, c.shown, c.silver, c.equipped), c.want)
            << c.what;
}

}  // namespace
}  // namespace game
