#include "combat/LasergunWeaponObject.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "CombatFixture.h"

namespace combat_test {
namespace {

class LasergunWeaponObjectTest : public CombatFixture {
protected:
    Armed<LasergunWeaponObject> Laser(int castCount) {
        auto a = Holder<LasergunWeaponObject>(gun);
        hbtest::SetField(*a.weapon, "_castCount", castCount);
        return a;
    }
    // Along +z from 1 unit above the ground at x = lane.
    DamageList Fire(Armed<LasergunWeaponObject>& a, ShootResult& r, float lane = 0) {
        return a.weapon->GetEnemiesToDamage({lane, 1, 0}, {0, 0, 2}, a.shooting->ShootingMask(), r);
    }
};

TEST_F(LasergunWeaponObjectTest, TheBeamReportsTheNearestLivingTargetsThroughWalls) {
    auto a = Laser(2);
    // Made out of line order: the report follows the beam, nearest first.
    Target({0, 0, 10});
    TestTarget* t8 = Target({0, 0, 8});
    Target({0, 0, 6}, 0);  // dead: skipped, and uses up nothing
    TestTarget* t4 = Target({0, 0, 4});
    // A second collider on the nearest: still one entry.
    t4->gameObject().AddComponent<engine::BoxCollider>()->size = {1, 2, 1};
    Wall({0, 1, 2});
    Wall({0, 1, 12});

    ShootResult r;
    DamageList list = Fire(a, r);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<ITakeDamage*>{t4, t8}));
    EXPECT_EQ(r.HittedObject(), t4);
    EXPECT_NEAR(glm::length(r.EndPoint - Vector3(0, 1, 11.75f)), 0, 1e-3f);  // the farthest hit
}

TEST_F(LasergunWeaponObjectTest, ABeamWithNothingToDamageEndsAtItsFarthestHitOrItsFullLength) {
    struct Case {
        const char* name;
        bool scenery;
        float endZ;
    };
    const Case cases[] = {
        {"nothing on the line", false, 40},
        {"only the dead and a wall", true, 8.75f},
    };
    float lane = 0;  // each case in its own lane
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lane += 10;
        auto a = Laser(3);
        if (c.scenery) {
            Target({lane, 0, 5}, -2);
            Wall({lane, 1, 9});
        }
        ShootResult r;
        EXPECT_FALSE(Fire(a, r, lane));
        EXPECT_EQ(r.HittedObject(), nullptr);
        EXPECT_NEAR(glm::length(r.EndPoint - Vector3(lane, 1, c.endZ)), 0, 1e-3f);
    }
}

}  // namespace
}  // namespace combat_test
